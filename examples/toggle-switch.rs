# A genetic toggle switch in E. coli: two repressors, each blocking the
# promoter of the other. Promoter P1 expresses TetR unless LacI represses it;
# promoter P2 expresses LacI and the reporter GFP unless TetR represses it.
# The environment may add the inducers IPTG (inactivates LacI) and aTc
# (inactivates TetR) at every step. Without inducers either state is stable.
reactions {
  {{P1},{} -> {P1}};
  {{P2},{} -> {P2}};
  {{P1},{lacI} -> {tetR}};
  {{P1,IPTG},{} -> {tetR}};
  {{P2},{tetR} -> {lacI,gfp}};
  {{P2,aTc},{} -> {lacI,gfp}};
}
context-entities { IPTG, aTc }
# The switch starts in the LacI state, reporter on.
initial-contexts { {P1,P2,lacI,gfp} }
# IPTG alone can flip the switch into the TetR state, which then holds
# with no inducer at all.
rsctl-property { E<IPTG AND ~aTc>F E<~IPTG AND ~aTc>G (tetR AND ~lacI AND ~gfp) }
