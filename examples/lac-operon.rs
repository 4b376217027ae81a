# Lac operon regulation in E. coli: the genes for lactose uptake (Z, Y, A_)
# are expressed only when lactose is present (it releases the repressor I
# from the operator) and glucose is absent (cAMP-CAP activates the promoter).
# From the HERESY simulator's model collection (MIT licence, (c) 2017 Marco
# S. Nobile); the environment may supply glucose and lactose at every step.
reactions {
  {{lac},{} -> {lac}};
  {{lacI},{} -> {lacI}};
  {{lacI},{} -> {I}};
  {{I},{lactose} -> {IOP}};
  {{cya},{} -> {cya}};
  {{cya},{} -> {cAMP}};
  {{crp},{} -> {crp}};
  {{cAMP,CAP},{glucose} -> {cAMPCAP}};
  {{lac,cAMPCAP},{IOP} -> {Z,Y,A_}};
}
context-entities { glucose, lactose }
initial-contexts { {lac,lacI,I,cya,cAMP,crp,CAP} }
# Can lactose without glucose lead to expression? Not in this model: CAP is
# only in the initial context and no reaction keeps it, so cAMPCAP never
# forms and Z never appears; the property does not hold.
rsctl-property { E<lactose AND ~glucose>F Z }
