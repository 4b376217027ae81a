// The decision-diagram layer over BuDDy. BuDDy names its node index type BDD;
// it is renamed while its header is read so that the layer's handle class can
// carry the name. BuDDy's C++ wrappers are not used: the layer calls the C
// functions on node indices and keeps the reference counts itself.
#define BDD buddy_node
#include <bdd.h>
#undef BDD
#undef bdd_init
#undef bdd_ithvar
#undef bdd_nithvar

// BuDDy's stack of the intermediate results of its operations, declared in
// its internal header only.
extern "C" {
extern int* bddrefstack;
}

#include "dd/cudd.h"

#include "dd/cache_policy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

// BuDDy's constant leaves.
constexpr int kFalse = 0;
constexpr int kTrue = 1;

// Table set-up, chosen by measurement on relation-building and image
// workloads. BuDDy's default growth step (50000 nodes per resize) makes
// large images several times slower; doubling up to 4M nodes per resize
// does not. A small start keeps small models small and costs large ones
// nothing; runs of many small operations (the counter family) are faster
// in a small table, whose caches, one entry per node, fit closer to the
// processor: 2^15 nodes against 2^16 took 6% against 10% more time than
// the earlier 2^16 nodes with an eighth of the caches. (Chains of entities
// fared better from 2^16: cache_policy.cpp.) How the table and the caches
// grow from there: cache_policy.cpp.
constexpr int kInitialNodes = 1 << 15;
constexpr int kMaxIncrease = 1 << 22;  // nodes added by one resize, at most
// The cube node numbers that BuDDy's cache keys of bdd_appex and bdd_exist
// hold without overflow (BDD::AndAbstract).
constexpr int kLargestAppexCube = 1 << 23;
constexpr int kLargestExistCube = 1 << 28;

// BuDDy's reordering moves blocks only: every variable is a block of its
// own unless MakeTreeNode put it into a group (by first index and size).
std::vector<std::pair<int, int>> groups;
// The same groups by first index, to find a group's neighbours.
std::map<int, int> groupSizes;
// Variable indices and BuDDy's variable numbers. BuDDy numbers its variables
// in the order they are created and places each new one at the bottom, so
// putting n fresh variables into an order afterwards costs up to n^2/2
// exchanges of neighbouring levels; AddVariablesInOrder creates them in level
// order instead and keeps the indices here. Both maps are permutations of the
// users' variables, the identity unless AddVariablesInOrder was used (or the
// layer's own variable came first, which has no index).
std::vector<int> buddyOf;  // index -> BuDDy variable
std::vector<int> indexOf;  // BuDDy variable -> index, or -1 for the layer's own

// An index outside the variables goes to the library unchanged, which
// reports it as an unknown variable.
int buddyVar(int index)
{
    return index >= 0 && static_cast<size_t>(index) < buddyOf.size() ? buddyOf[static_cast<size_t>(index)] : index;
}
int indexOfNode(int node) { return indexOf[static_cast<size_t>(bdd_var(node))]; }

// The variables the layer's users see; BuDDy may hold one more of the
// layer's own (see holdEveryPairDependent).
int userVariables() { return static_cast<int>(buddyOf.size()); }

// BuDDy's variable that no diagram of the users mentions, once a reordering
// has needed it, else -1. It stays at the bottom level and in no block, so
// that sifting never moves it.
int privateVar = -1;

// Live nodes right after the last sifting of Cudd::ReduceHeap.
long nodesAfterSifting = 0;

// BuDDy's blocks matter only when it reorders, and adding one costs time
// linear in the blocks there are; so they are set all at once right before
// a reordering, after any change of the variables or groups.
bool blocksStale = true;

// The blocks for the variables that exist now. BuDDy cannot change the
// blocks one at a time, so they are rebuilt.
void setBlocks()
{
    bdd_clrvarblocks();
    const int count = bdd_varnum();
    std::vector<bool> grouped(static_cast<size_t>(count), false);
    if (privateVar >= 0)
        grouped[static_cast<size_t>(privateVar)] = true;
    for (const auto& [low, size] : groups) {
        // MakeTreeNode made sure the BuDDy variables of a group are
        // consecutive numbers, as BuDDy's blocks are ranges of numbers.
        int first = buddyVar(low);
        for (int v = low; v < low + size; ++v) {
            first = std::min(first, buddyVar(v));
            grouped[static_cast<size_t>(buddyVar(v))] = true;
        }
        bdd_intaddvarblock(first, first + size - 1, BDD_REORDER_FIXED);
    }
    for (int v = 0; v < count; ++v)
        if (!grouped[static_cast<size_t>(v)])
            bdd_intaddvarblock(v, v, BDD_REORDER_FREE);
    blocksStale = false;
}

// The generator of PickOneMinterm (xorshift64*): a fixed start, never
// reseeded, shared by every pick of the process.
uint64_t generatorState = 0x9E3779B97F4A7C15ULL;

bool drawBit()
{
    generatorState ^= generatorState >> 12;
    generatorState ^= generatorState << 25;
    generatorState ^= generatorState >> 27;
    return ((generatorState * 0x2545F4914F6CDD1DULL) >> 63) != 0;
}

[[noreturn]] void libraryError(int code)
{
    std::cout.flush();
    std::fflush(stdout);
    std::cerr << bdd_errstring(code) << std::endl;
    std::abort();
}

void onLibraryError(int code) { libraryError(code); }

void startLibrary()
{
    if (bdd_isrunning())
        return;
    // bdd_init reports its own failures through the hook, then installs
    // BuDDy's default handler (which prints and exits with status 1), so the
    // hook is installed again once the library runs.
    bdd_error_hook(onLibraryError);
    if (bdd_init(kInitialNodes, kInitialNodes) < 0)
        libraryError(BDD_MEMORY);
    bdd_error_hook(onLibraryError);
    // BuDDy's own collection hook prints on standard output; the policy
    // installs its collection and resize hooks.
    bdd_reorder_hook(nullptr);
    bdd_reorder_verbose(0);
    bdd_autoreorder(BDD_REORDER_NONE);
    bdd_setmaxnodenum(0);
    bdd_setmaxincrease(kMaxIncrease);
    cache_policy::start();
}

// Adds variables below the existing ones. BuDDy allocates its stack of
// intermediate results anew for every addition and leaves it uninitialised,
// and an operation reserves a slot of it before the result that fills the
// slot is known; a garbage collection in between marks, as a node, whatever
// the reserved slots hold: memory never written since the addition, which
// reads outside the node table when it holds garbage. Zero (the constant
// false) is what marking skips, so the stack starts zeroed.
void addVariables(int count)
{
    bdd_extvarnum(count);
    std::fill_n(bddrefstack, 2 * bdd_varnum() + 4, 0);  // the size BuDDy allocates
}

// BuDDy places new variables at the bottom: the private one goes back below
// them. Only it moves, and no diagram but its own literals depends on it, so
// the exchanges change no node.
void keepPrivateAtBottom()
{
    if (privateVar < 0 || bdd_var2level(privateVar) == bdd_varnum() - 1)
        return;
    std::vector<int> order;
    for (int level = 0; level < bdd_varnum(); ++level)
        if (bdd_level2var(level) != privateVar)
            order.push_back(bdd_level2var(level));
    order.push_back(privateVar);
    // BuDDy sets an order only while no blocks are defined; the groups keep
    // their neighbours, so they stay.
    bdd_clrvarblocks();
    blocksStale = true;
    bdd_setvarorder(order.data());
}

void ensureVariables(int count)
{
    const int existing = userVariables();
    if (count <= existing)
        return;
    const int first = bdd_varnum();
    addVariables(count - existing);
    indexOf.resize(static_cast<size_t>(bdd_varnum()), -1);
    for (int v = existing; v < count; ++v) {
        buddyOf.push_back(first + v - existing);
        indexOf[static_cast<size_t>(first + v - existing)] = v;
    }
    keepPrivateAtBottom();
    blocksStale = true;
}

// BuDDy's reorderings (sifting, and setting an order) leave two neighbouring
// levels as they are, nodes and all, when no referenced diagram depends on
// both variables. They learn which do from the referenced diagrams in the
// order of their node numbers, and where one of them holds another
// referenced diagram with a higher number, they take the variables below
// that one from what they have learnt so far, which can be too few. An
// exchange of two levels is then skipped although nodes of the one have
// children on the other: those nodes end up below their children, and
// every set that holds them is wrong from then on.
// So every reordering runs while one more diagram is referenced that
// depends on every variable through nodes of its own, and with it every
// pair of variables counts as dependent: (AND of all users' variables) OR
// p, with p the private variable at the bottom level. Every node of it but
// p's literal depends on p, which no other diagram mentions, so none is
// shared. Returns the diagram, referenced; the caller releases it after
// the reordering.
int holdEveryPairDependent()
{
    if (privateVar < 0) {
        addVariables(1);
        privateVar = bdd_varnum() - 1;
        indexOf.push_back(-1);
        blocksStale = true;
    }
    const int p = bdd_ithvar(privateVar);
    int all = bdd_addref(kTrue);
    // From the bottom up, each step adds one node on top.
    for (int level = bdd_varnum() - 2; level >= 0; --level) {
        const int next = bdd_addref(bdd_ite(bdd_ithvar(bdd_level2var(level)), all, p));
        bdd_delref(all);
        all = next;
    }
    return all;
}

void printPaths(int node, std::string& cube)
{
    if (node == kFalse)
        return;
    if (node == kTrue) {
        std::fputs(cube.c_str(), stdout);
        std::fputs(" 1\n", stdout);
        return;
    }
    char& slot = cube[static_cast<size_t>(indexOfNode(node))];
    slot = '0';
    printPaths(bdd_low(node), cube);
    slot = '1';
    printPaths(bdd_high(node), cube);
    slot = '-';
}

// The conjunction of the given literal nodes, (level, literal) pairs, built
// from the bottom up so that each conjunction adds one node on top. The
// result holds no reference: a handle must take it before the next operation.
int conjoinLiterals(std::vector<std::pair<int, int>> literals)
{
    std::sort(literals.begin(), literals.end());
    int cube = kTrue;
    for (auto it = literals.rbegin(); it != literals.rend(); ++it) {
        const int next = bdd_addref(bdd_and(it->second, cube));
        bdd_delref(cube);
        cube = next;
    }
    bdd_delref(cube);
    return cube;
}

}  // namespace

// --- ABDD: the reference-counted handle ---

ABDD::ABDD(int node) : node_(node) { bdd_addref(node_); }

ABDD::ABDD(const ABDD& other) : node_(other.node_) { bdd_addref(node_); }

ABDD::ABDD(ABDD&& other) noexcept : node_(other.node_) { other.node_ = kFalse; }

ABDD& ABDD::operator=(const ABDD& other)
{
    if (node_ != other.node_) {
        bdd_addref(other.node_);
        bdd_delref(node_);
        node_ = other.node_;
    }
    return *this;
}

ABDD& ABDD::operator=(ABDD&& other) noexcept
{
    if (this != &other) {
        bdd_delref(node_);
        node_ = other.node_;
        other.node_ = kFalse;
    }
    return *this;
}

ABDD::~ABDD() { bdd_delref(node_); }

bool ABDD::IsZero() const { return node_ == kFalse; }

bool ABDD::IsOne() const { return node_ == kTrue; }

void ABDD::PrintMinterm() const
{
    std::cout.flush();
    std::string cube(static_cast<size_t>(userVariables()), '-');
    printPaths(node_, cube);
}

int ABDD::nodeCount() const
{
    // BuDDy counts inner nodes only.
    return bdd_nodecount(node_) + (node_ == kFalse || node_ == kTrue ? 1 : 2);
}

// --- BDD: the Boolean operations ---

// Not bdd_not: BuDDy keeps negations in the cache of the two-operand
// operations but leaves the second operand of those entries unwritten, so
// every later two-operand lookup that meets one compares against memory
// never written since the cache was allocated (the operation codes differ,
// so the answer is right, yet it rests on uninitialised memory). The
// exclusive or with true is the same negation, at the same cost, and writes
// whole entries.
BDD BDD::operator!() const
{
    OperationWatch watch(OperationWatch::Connective);
    return BDD(bdd_xor(node_, kTrue));
}

BDD BDD::operator*(const BDD& other) const
{
    OperationWatch watch(OperationWatch::Connective);
    return BDD(bdd_and(node_, other.node_));
}

BDD& BDD::operator*=(const BDD& other) { return *this = *this * other; }

BDD BDD::operator+(const BDD& other) const
{
    OperationWatch watch(OperationWatch::Connective);
    return BDD(bdd_or(node_, other.node_));
}

BDD& BDD::operator+=(const BDD& other) { return *this = *this + other; }

BDD BDD::operator^(const BDD& other) const
{
    OperationWatch watch(OperationWatch::Connective);
    return BDD(bdd_xor(node_, other.node_));
}

BDD BDD::operator-(const BDD& other) const
{
    OperationWatch watch(OperationWatch::Connective);
    return BDD(bdd_apply(node_, other.node_, bddop_diff));
}

BDD& BDD::operator-=(const BDD& other) { return *this = *this - other; }

BDD BDD::ExistAbstract(const BDD& cube, unsigned limit) const
{
    if (limit != 0)
        libraryError(BDD_SIZE);
    if (cube.node_ >= kLargestExistCube)
        libraryError(BDD_RANGE);
    OperationWatch watch(OperationWatch::Costly);
    return BDD(bdd_exist(node_, cube.node_));
}

BDD BDD::AndAbstract(const BDD& g, const BDD& cube, unsigned limit) const
{
    if (limit != 0)
        libraryError(BDD_SIZE);
    // bdd_appex keys its caches with the cube's node number shifted left by
    // eight bits in an int: from 2^23 on, two cubes whose numbers differ by a
    // multiple of 2^24 share cache entries and may get each other's results.
    // Such a cube (a node table of millions of nodes) takes the conjunction
    // and then the abstraction, whose key holds node numbers up to 2^28
    // (ExistAbstract fails beyond: a wrong result would be worse).
    if (cube.node_ >= kLargestAppexCube)
        return (*this * g).ExistAbstract(cube);
    OperationWatch watch(OperationWatch::Costly);
    return BDD(bdd_appex(node_, g.node_, bddop_and, cube.node_));
}

BDD BDD::Restrict(const BDD& care) const
{
    if (care.node_ == kFalse)
        libraryError(BDD_ILLBDD);
    OperationWatch watch(OperationWatch::Costly);
    return BDD(bdd_simplify(node_, care.node_));
}

std::vector<int> BDD::SupportIndices() const
{
    std::vector<int> indices;
    const BDD support(bdd_support(node_));
    for (int n = support.node_; n != kTrue && n != kFalse; n = bdd_high(n))
        indices.push_back(indexOfNode(n));
    std::sort(indices.begin(), indices.end());
    return indices;
}

int BDD::variable() const
{
    if (node_ == kFalse || node_ == kTrue || bdd_low(node_) != kFalse || bdd_high(node_) != kTrue)
        libraryError(BDD_VAR);
    return bdd_var(node_);
}

struct VarPairing::Table {
    bddPair* pair = nullptr;
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() { bdd_freepair(pair); }
};

VarPairing::VarPairing(const std::vector<BDD>& x, const std::vector<BDD>& y) : table_(std::make_shared<Table>())
{
    if (x.size() != y.size())
        libraryError(BDD_VARNUM);
    std::vector<int> from, to;
    for (size_t i = 0; i < x.size(); ++i) {
        const int a = x[i].variable(), b = y[i].variable();
        from.push_back(a);
        to.push_back(b);
        from.push_back(b);
        to.push_back(a);
    }
    table_->pair = bdd_newpair();
    if (!from.empty())
        bdd_setpairs(table_->pair, from.data(), to.data(), static_cast<int>(from.size()));
}

BDD BDD::SwapVariables(const VarPairing& pairing) const
{
    OperationWatch watch(OperationWatch::Costly);
    return BDD(bdd_replace(node_, pairing.table_->pair));
}

BDD BDD::SwapVariables(const std::vector<BDD>& x, const std::vector<BDD>& y) const
{
    return SwapVariables(VarPairing(x, y));
}

BDD BDD::PickOneMinterm(std::vector<BDD> vars) const
{
    if (node_ == kFalse)
        return BDD();
    // One path to the true leaf, a random branch wherever both lead there.
    std::vector<signed char> value(static_cast<size_t>(bdd_varnum()), -1);
    for (int n = node_; n != kTrue;) {
        const int low = bdd_low(n), high = bdd_high(n);
        const bool takeHigh = low == kFalse || (high != kFalse && drawBit());
        value[static_cast<size_t>(bdd_var(n))] = takeHigh ? 1 : 0;
        n = takeHigh ? high : low;
    }
    // Variables the path leaves free take random values, in the given order.
    std::vector<std::pair<int, int>> literals;  // (level, literal node)
    for (const BDD& v : vars) {
        const int var = v.variable();
        signed char& val = value[static_cast<size_t>(var)];
        if (val < 0)
            val = drawBit() ? 1 : 0;
        literals.emplace_back(bdd_var2level(var), val != 0 ? bdd_ithvar(var) : bdd_nithvar(var));
    }
    return BDD(conjoinLiterals(std::move(literals)));
}

void BDD::ForEachMinterm(const std::vector<BDD>& vars,
                         const std::function<void(const std::vector<bool>& values)>& visit) const
{
    if (node_ == kFalse)
        return;
    // byLevel[j]: the level of the variable that step j of the walk decides
    // and its position in vars.
    std::vector<std::pair<int, size_t>> byLevel;
    std::vector<bool> listed(static_cast<size_t>(bdd_varnum()), false);
    for (size_t k = 0; k < vars.size(); ++k) {
        const int var = vars[k].variable();
        byLevel.emplace_back(bdd_var2level(var), k);
        listed[static_cast<size_t>(var)] = true;
    }
    std::sort(byLevel.begin(), byLevel.end());
    // Other variables are abstracted first, so that every path of the
    // walked diagram stands for assignments of vars alone.
    BDD set = *this;
    std::vector<std::pair<int, int>> others;
    const BDD support(bdd_support(node_));
    for (int n = support.node_; n != kTrue && n != kFalse; n = bdd_high(n))
        if (!listed[static_cast<size_t>(bdd_var(n))])
            others.emplace_back(bdd_var2level(bdd_var(n)), bdd_ithvar(bdd_var(n)));
    if (!others.empty()) {
        const BDD cube(conjoinLiterals(std::move(others)));
        set = BDD(bdd_exist(node_, cube.node_));
    }

    // An explicit stack of the walk: at step j the walk stands at node
    // at[j] and has taken branch taken[j] (-1: none yet). A node below the
    // level of step j leaves that variable free: both branches stay at it.
    // set holds the reference that keeps every node of the walk alive.
    const size_t steps = byLevel.size();
    std::vector<int> at(steps + 1);
    std::vector<signed char> taken(steps + 1, -1);
    std::vector<bool> values(vars.size(), false);
    at[0] = set.node_;
    size_t j = 0;
    for (;;) {
        if (j == steps) {
            visit(values);
        } else {
            const int n = at[j];
            const bool free = n == kTrue || bdd_var2level(bdd_var(n)) > byLevel[j].first;
            int child = kFalse;
            while (child == kFalse && taken[j] < 1) {
                ++taken[j];
                child = free ? n : (taken[j] == 0 ? bdd_low(n) : bdd_high(n));
            }
            if (child != kFalse) {
                values[byLevel[j].second] = taken[j] == 1;
                at[j + 1] = child;
                ++j;
                continue;
            }
            taken[j] = -1;
        }
        if (j == 0)
            return;
        --j;
    }
}

bool BDD::Eval(const std::vector<bool>& values) const
{
    int n = node_;
    while (n != kFalse && n != kTrue) {
        const size_t var = static_cast<size_t>(indexOfNode(n));
        n = var < values.size() && values[var] ? bdd_high(n) : bdd_low(n);
    }
    return n == kTrue;
}

// --- Cudd: the manager ---

Cudd::Cudd(unsigned numVars, unsigned, unsigned, unsigned, unsigned long)
{
    startLibrary();
    ensureVariables(static_cast<int>(numVars));
    nodesAfterSifting = 0;  // a new manager has not sifted yet
}

BDD Cudd::bddVar(int index)
{
    if (index < 0)
        libraryError(BDD_VAR);
    ensureVariables(index + 1);
    return BDD(bdd_ithvar(buddyVar(index)));
}

BDD Cudd::bddOne() const { return BDD(kTrue); }

BDD Cudd::bddZero() const { return BDD(kFalse); }

BDD Cudd::bddComputeCube(const std::vector<BDD>& vars, const std::vector<bool>& phase) const
{
    if (vars.size() != phase.size())
        libraryError(BDD_VARNUM);
    std::vector<std::pair<int, int>> literals;
    for (size_t k = 0; k < vars.size(); ++k) {
        const int var = vars[k].variable();
        literals.emplace_back(bdd_var2level(var), phase[k] ? bdd_ithvar(var) : bdd_nithvar(var));
    }
    return BDD(conjoinLiterals(std::move(literals)));
}

int Cudd::ReadSize() const { return userVariables(); }

int Cudd::ReadPerm(int index) const { return bdd_var2level(buddyVar(index)); }

void Cudd::AddVariablesInOrder(const std::vector<int>& indices)
{
    const int existing = userVariables();
    const int count = static_cast<int>(indices.size());
    std::vector<bool> seen(indices.size(), false);
    for (int v : indices) {
        if (v < existing || v >= existing + count || seen[static_cast<size_t>(v - existing)])
            libraryError(BDD_VAR);
        seen[static_cast<size_t>(v - existing)] = true;
    }
    if (count == 0)
        return;
    const int first = bdd_varnum();
    addVariables(count);
    buddyOf.resize(static_cast<size_t>(existing + count));
    indexOf.resize(static_cast<size_t>(bdd_varnum()), -1);
    for (int j = 0; j < count; ++j) {
        buddyOf[static_cast<size_t>(indices[static_cast<size_t>(j)])] = first + j;
        indexOf[static_cast<size_t>(first + j)] = indices[static_cast<size_t>(j)];
    }
    keepPrivateAtBottom();
    blocksStale = true;
}

void Cudd::ShuffleHeap(const std::vector<int>& permutation)
{
    if (static_cast<int>(permutation.size()) != userVariables())
        libraryError(BDD_VARNUM);
    std::vector<bool> seen(permutation.size(), false);
    for (int v : permutation) {
        if (v < 0 || v >= userVariables() || seen[static_cast<size_t>(v)])
            libraryError(BDD_VAR);
        seen[static_cast<size_t>(v)] = true;
    }
    // BuDDy sets an order only while no blocks are defined. The groups may
    // not be neighbours any more, so they go too.
    bdd_clrvarblocks();
    groups.clear();
    groupSizes.clear();
    std::vector<int> order;
    bool unchanged = true;
    for (int v : permutation) {
        unchanged = unchanged && bdd_var2level(buddyVar(v)) == static_cast<int>(order.size());
        order.push_back(buddyVar(v));
    }
    // BuDDy's reordering costs time quadratic in the variables even when
    // nothing moves.
    if (!unchanged) {
        const int all = holdEveryPairDependent();
        order.push_back(privateVar);
        bdd_setvarorder(order.data());
        bdd_delref(all);
    }
    blocksStale = true;
}

void Cudd::MakeTreeNode(int low, int size)
{
    if (low < 0 || size < 1 || low + size > userVariables())
        libraryError(BDD_VAR);
    int first = buddyVar(low), last = buddyVar(low);
    for (int v = low + 1; v < low + size; ++v) {
        if (ReadPerm(v) != ReadPerm(v - 1) + 1)
            libraryError(BDD_VARBLK);
        first = std::min(first, buddyVar(v));
        last = std::max(last, buddyVar(v));
    }
    // BuDDy's blocks are ranges of its variable numbers: a group that
    // AddVariablesInOrder did not create side by side cannot be one. Sifting
    // may then move its variables apart, which changes no set.
    if (last - first + 1 != size)
        return;
    // Groups never overlap, so only the two around low can meet it.
    const auto next = groupSizes.lower_bound(low);
    if (next != groupSizes.end() && next->first == low && next->second == size)
        return;
    if (next != groupSizes.end() && next->first < low + size)
        libraryError(BDD_VARBLK);
    if (next != groupSizes.begin() && std::prev(next)->first + std::prev(next)->second > low)
        libraryError(BDD_VARBLK);
    groups.emplace_back(low, size);
    groupSizes.emplace(low, size);
    blocksStale = true;
}

int Cudd::ReduceHeap(Cudd_ReorderingType, int minsize)
{
    // The checks ask for a sifting before every step, and one sifting costs
    // many steps: BuDDy moves every block through every level, with no bound
    // on the growth on the way. So, as with automatic reordering, it runs
    // only when the live nodes reach minsize and twice the number the
    // previous sifting left.
    // BuDDy does not count dead nodes: the live ones are known only after a
    // collection, which is needed only when the table could pass the bar.
    const long bar = std::max<long>(minsize, 2 * nodesAfterSifting);
    if (bdd_getnodenum() < bar)
        return 1;
    bdd_gbc();
    if (bdd_getnodenum() < bar)
        return 1;
    const int all = holdEveryPairDependent();
    if (blocksStale)
        setBlocks();
    bdd_reorder(BDD_REORDER_SIFT);
    bdd_delref(all);
    bdd_gbc();
    nodesAfterSifting = bdd_getnodenum();
    return 1;
}
