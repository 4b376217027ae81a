# Mutual exclusion of three processes around one lock. Process i is idle
# (out_i), requesting (req_i) or in its critical section (in_i), and moves
# only in a step where the environment schedules it (context entity act_i);
# lock is present while some process is in its critical section, and a
# request scheduled while the lock is taken waits.
reactions {
  {{out1},{act1} -> {out1}};          {{out1,act1},{} -> {req1}};
  {{req1},{act1} -> {req1}};          {{req1,act1,lock},{} -> {req1}};
  {{req1,act1},{lock} -> {in1,lock}};
  {{in1},{act1} -> {in1,lock}};       {{in1,act1},{} -> {out1}};

  {{out2},{act2} -> {out2}};          {{out2,act2},{} -> {req2}};
  {{req2},{act2} -> {req2}};          {{req2,act2,lock},{} -> {req2}};
  {{req2,act2},{lock} -> {in2,lock}};
  {{in2},{act2} -> {in2,lock}};       {{in2,act2},{} -> {out2}};

  {{out3},{act3} -> {out3}};          {{out3,act3},{} -> {req3}};
  {{req3},{act3} -> {req3}};          {{req3,act3,lock},{} -> {req3}};
  {{req3,act3},{lock} -> {in3,lock}};
  {{in3},{act3} -> {in3,lock}};       {{in3,act3},{} -> {out3}};
}
context-entities { act1, act2, act3 }
initial-contexts { {out1,out2,out3} }
# Scheduled one process at a time, no two processes are ever in their
# critical sections together. (Scheduling two requesting processes in the
# same step while the lock is free lets both in.)
rsctl-property {
  A< (act1 AND ~act2 AND ~act3) OR (~act1 AND act2 AND ~act3) OR (~act1 AND ~act2 AND act3) >G
    ~((in1 AND in2) OR (in1 AND in3) OR (in2 AND in3))
}
