# A random system of 16 atoms and 3 context entities (families.py random 16):
# with -z, the relation and the image's products pass the sifting minimum, so
# the full check sifts before its second step, on products built for the
# order before it. Verdicts found by an explicit search of its 645 states.
context-entities { e0, e1, e2 }
reactions {
  {{s10},{e0,s1} -> {s5}};
  {{s8},{} -> {s4}};
  {{e1},{s6} -> {s8}};
  {{s15},{s12} -> {s4}};
  {{s7},{s3} -> {s4}};
  {{e1,s15},{s1} -> {s13}};
  {{s11,s7},{} -> {s11,s2}};
  {{e1,s13},{} -> {s0}};
  {{e2},{s1,s3} -> {s13}};
  {{e1},{s15,s7} -> {s14}};
  {{s8},{} -> {s13}};
  {{s15},{s1} -> {s4}};
  {{s5},{s0,s15} -> {s7}};
  {{s2},{s7} -> {s5}};
  {{s13},{e1} -> {s10}};
  {{s7},{} -> {s2,s5}};
  {{s7},{s15} -> {s15}};
  {{s11},{s4,s5} -> {s2}};
  {{s14,s15},{} -> {s12}};
  {{e2},{s14,s8} -> {s12,s5}};
  {{e2},{s4,s5} -> {s10,s2}};
  {{e1,s2},{s5,s6} -> {s11}};
  {{e0,s5},{} -> {s14}};
  {{s13},{s0} -> {s15}};
  {{s9},{} -> {s3}};
  {{s13,s2},{} -> {s9}};
  {{e1,s4},{s1} -> {s12,s3}};
  {{e0,s9},{e2,s3} -> {s6}};
  {{s2},{s15} -> {s4,s5}};
  {{e1,s12},{s15} -> {s11,s15}};
  {{e0,s0},{s1} -> {s13}};
  {{e2},{} -> {s10,s5}};
}
initial-contexts { {s0,s8,s10,s12} }
