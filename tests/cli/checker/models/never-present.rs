# a is present only in the first state and b only in the second; w never (z
# never is), and d never, though only its inhibitor shows that.
reactions {
  {{s},{} -> {a}};
  {{a},{} -> {b}};
  {{z},{} -> {w}};
  {{e},{} -> {c}};
  {{c},{c} -> {d}};
}
context-entities { e }
initial-contexts { {s} }
