#ifndef KORVANE_DD_CUDD_H
#define KORVANE_DD_CUDD_H

// Korvane's decision-diagram layer: the only code that sees BuDDy. It offers
// the small CUDD-like class interface the rest of Korvane is written against.
//
// Policy:
// - BuDDy's state is process-wide, so there is one BDD store per process.
//   Constructing a Cudd starts it the first time and only attaches later;
//   destroying a Cudd leaves it running (handles may outlive the manager
//   object, and the encoding keeps its diagrams until the process ends).
//   Several Cudd objects in one process (as in the unit tests) therefore
//   share the variables and the variable order.
// - Variables are created on demand by Cudd::bddVar, in index order. The
//   node table starts small and grows without a cap; the operation caches
//   grow with it, and also when operations take long for their size
//   (cache_policy.cpp). Sizes change only between operations and never
//   change a result.
// - BDD is a reference-counted handle: copy, assignment and destruction
//   maintain the library's reference counts. A default-constructed handle
//   holds the constant false.
// - An error inside the library (exhausted memory, misuse) flushes standard
//   output, prints the library's message on standard error and aborts the
//   process. The library prints nothing on standard output: its garbage
//   collection, resize and reordering messages are switched off.
// - Free choices of PickOneMinterm come from the layer's own pseudo-random
//   generator, which starts from a fixed state in every process and is never
//   reseeded: pick sequences repeat from run to run.

#include <functional>
#include <memory>
#include <vector>

class BDD;
class Cudd;
class VarPairing;

// The CUDD defaults for the manager's constructor.
constexpr unsigned CUDD_UNIQUE_SLOTS = 256;
constexpr unsigned CUDD_CACHE_SLOTS = 262144;

// Reordering methods offered by Cudd::ReduceHeap: sifting of single variables.
enum Cudd_ReorderingType { CUDD_REORDER_SIFT };

// What every diagram offers, whatever its kind: identity, constants, the dump.
class ABDD {
public:
    ABDD() = default;
    ABDD(const ABDD& other);
    ABDD(ABDD&& other) noexcept;
    ABDD& operator=(const ABDD& other);
    ABDD& operator=(ABDD&& other) noexcept;
    ~ABDD();

    // Diagrams are canonical: equal handles mean equal functions.
    bool operator==(const ABDD& other) const { return node_ == other.node_; }
    bool operator!=(const ABDD& other) const { return node_ != other.node_; }
    bool IsZero() const;
    bool IsOne() const;

    // Flushes std::cout, then writes one line per path to the true leaf on
    // standard output: one character per variable of the manager in index
    // order ('1', '0', or '-' for a variable the path does not test), a blank
    // and the leaf value 1. The false function prints nothing.
    void PrintMinterm() const;

    // Number of nodes of this diagram, leaves included.
    int nodeCount() const;

protected:
    explicit ABDD(int node);
    int node_ = 0;  // BuDDy's root index; 0 is the constant false
};

class BDD : public ABDD {
public:
    BDD() = default;

    BDD operator!() const;
    BDD operator*(const BDD& other) const;  // conjunction
    BDD& operator*=(const BDD& other);
    BDD operator+(const BDD& other) const;  // disjunction
    BDD& operator+=(const BDD& other);
    BDD operator^(const BDD& other) const;  // exclusive or
    BDD operator-(const BDD& other) const;  // this AND NOT other
    BDD& operator-=(const BDD& other);

    // Existential abstraction of the variables of cube (a conjunction of
    // positive literals; the constant true abstracts nothing). BuDDy has no
    // node limit: limit must be 0.
    BDD ExistAbstract(const BDD& cube, unsigned limit = 0) const;

    // (this AND g) with the variables of cube abstracted, in one pass; the
    // same set as (*this * g).ExistAbstract(cube).
    BDD AndAbstract(const BDD& g, const BDD& cube, unsigned limit = 0) const;

    // A diagram that agrees with this one wherever care holds and is
    // usually smaller (Coudert and Madre's restrict); outside care it may
    // take any value. care must not be false.
    BDD Restrict(const BDD& care) const;

    // The indices of the variables this diagram depends on, ascending.
    std::vector<int> SupportIndices() const;

    // Exchanges x[i] and y[i] for every i at once. Both vectors hold positive
    // literals and have the same length.
    BDD SwapVariables(const std::vector<BDD>& x, const std::vector<BDD>& y) const;
    // The same exchange through a pairing built once.
    BDD SwapVariables(const VarPairing& pairing) const;

    // One complete assignment of exactly the variables of vars that lies in
    // this set (projected onto vars when the set depends on other
    // variables), as a conjunction of one literal per variable. Branches and
    // variables the set leaves free are chosen by the layer's generator. The
    // false function yields false.
    BDD PickOneMinterm(std::vector<BDD> vars) const;

    // Calls visit once for every complete assignment of the variables of
    // vars that lies in this set (projected onto vars when the set depends
    // on other variables), with values[k] the value of vars[k]. The walk
    // goes depth first over the diagram in the current variable order,
    // false before true at every variable, so a set yields its assignments
    // in the same sequence whenever the order is the same; it takes no
    // pseudo-random choice. It builds nothing per assignment: the memory it
    // needs is linear in the number of variables, whatever the number of
    // assignments. visit may use the layer but must not reorder variables.
    void ForEachMinterm(const std::vector<BDD>& vars,
                        const std::function<void(const std::vector<bool>& values)>& visit) const;

    // The value of the function under an assignment indexed by variable
    // index; variables beyond the end of values count as false.
    bool Eval(const std::vector<bool>& values) const;

private:
    explicit BDD(int node) : ABDD(node) {}
    int variable() const;  // BuDDy's number of a positive literal; aborts on anything else
    friend class Cudd;
    friend class VarPairing;
};

// A prebuilt exchange of x[i] and y[i] for every i, for repeated swaps of
// the same two vectors. Copies share one table.
class VarPairing {
public:
    VarPairing(const std::vector<BDD>& x, const std::vector<BDD>& y);

private:
    struct Table;
    std::shared_ptr<Table> table_;
    friend class BDD;
};

class Cudd {
public:
    // The arguments follow CUDD's constructor. BuDDy starts with its own
    // table sizes and grows them on demand, so only numVars is used: that
    // many variables are created at once.
    explicit Cudd(unsigned numVars = 0, unsigned numVarsZ = 0, unsigned numSlots = CUDD_UNIQUE_SLOTS,
                  unsigned cacheSize = CUDD_CACHE_SLOTS, unsigned long maxMemory = 0);
    ~Cudd() = default;
    Cudd(const Cudd&) = delete;
    Cudd& operator=(const Cudd&) = delete;

    // The positive literal of variable index; creates every variable up to
    // index first. A new variable is placed below all existing ones.
    BDD bddVar(int index);
    BDD bddOne() const;
    BDD bddZero() const;
    // The conjunction of vars[k] where phase[k] is true and its negation
    // elsewhere: one complete assignment of vars. Both vectors have the
    // same length; vars holds positive literals.
    BDD bddComputeCube(const std::vector<BDD>& vars, const std::vector<bool>& phase) const;

    // Number of variables created so far.
    int ReadSize() const;
    // Position of variable index in the current order (0 is the top).
    int ReadPerm(int index) const;

    // Creates the variables with the given indices, which must be exactly
    // ReadSize(), ReadSize() + 1, ... in some order, below all existing ones
    // and in the order given (indices[0] topmost). Far cheaper than creating
    // them in index order and moving them with ShuffleHeap.
    void AddVariablesInOrder(const std::vector<int>& indices);

    // Puts the variables in the given order: permutation[level] is the index
    // of the variable at that level, each index once. Sets stay the same.
    // The groups of MakeTreeNode are dropped.
    void ShuffleHeap(const std::vector<int>& permutation);

    // Keeps the size variables with indices low, low+1, ... together, in
    // their current relative order, whenever the variables are reordered.
    // They must be neighbours in the current order. Variables that
    // AddVariablesInOrder did not create side by side cannot be grouped;
    // such a group is ignored.
    void MakeTreeNode(int low, int size);

    // Reorders the variables by sifting single variables (and the groups of
    // MakeTreeNode), unless fewer than minsize nodes are live or fewer than
    // twice as many as the previous sifting left. Returns 1.
    int ReduceHeap(Cudd_ReorderingType heuristic = CUDD_REORDER_SIFT, int minsize = 0);
};

#endif
