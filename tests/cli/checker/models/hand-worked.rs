# a makes b, the context x makes a, b without x makes c, c persists.
# From { } the empty context stays in { } and x leads to { a }; x itself
# never enters a state. Reachable: the eight states without x.
reactions {
  {{a},{} -> {b}};
  {{x},{} -> {a}};
  {{b},{x} -> {c}};
  {{c},{} -> {c}};
}
context-entities { x }
initial-contexts { {} }
