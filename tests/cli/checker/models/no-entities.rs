# No context entities: every state has exactly one successor.
reactions {
  {{p},{q} -> {q}};
  {{q},{} -> {p}};
  {{p,q},{} -> {r}};
  {{r},{p} -> {r}};
}
initial-contexts { {p} }
