# { s } is its own successor under every context.
reactions {
  {{s},{} -> {s}};
}
context-entities { e }
initial-contexts { {s} }
