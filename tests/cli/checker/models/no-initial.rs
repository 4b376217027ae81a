# No initial context: no initial and no reachable state.
reactions {
  {{a},{} -> {b}};
  {{e},{} -> {a}};
}
context-entities { e }
