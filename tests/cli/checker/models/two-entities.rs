# Two context entities, one of them also produced by a reaction; a reaction
# without reactants; two initial contexts.
reactions {
  {{a},{b} -> {c}};
  {{x},{} -> {a}};
  {{c},{} -> {c}};
  { -> {b}};
  {{a,y},{} -> {x}};
}
context-entities { x, y }
initial-contexts { {a}, {c,x} }
