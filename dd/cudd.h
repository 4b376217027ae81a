#ifndef KORVANE_DD_CUDD_H
#define KORVANE_DD_CUDD_H

// Korvane's decision-diagram layer: the only code that sees BuDDy.
//
// Policy:
// - One manager per process (BuDDy's state is process-wide). Variables are
//   created on demand by Cudd::bddVar, in index order.
// - BDD is a reference-counted handle: copy, assignment and destruction
//   maintain the library's reference counts.
// - An error inside the library prints the library's message on standard
//   error and aborts the process. The library prints nothing on standard
//   output.
//
// (Interface to be completed by the implementation of this layer.)

#include <vector>

class BDD;

class Cudd {
public:
    Cudd(unsigned numVars = 0, unsigned numVarsZ = 0, unsigned numSlots = 256, unsigned cacheSize = 262144,
         unsigned long maxMemory = 0);
    ~Cudd();
    Cudd(const Cudd&) = delete;
    Cudd& operator=(const Cudd&) = delete;

    BDD bddVar(int index);
    BDD bddOne() const;
    BDD bddZero() const;
};

class BDD {
public:
    BDD();
    BDD(const BDD& other);
    BDD& operator=(const BDD& other);
    ~BDD();

    BDD operator!() const;
    BDD operator*(const BDD& other) const;
    BDD& operator*=(const BDD& other);
    BDD operator+(const BDD& other) const;
    BDD& operator+=(const BDD& other);
    BDD operator^(const BDD& other) const;
    BDD operator-(const BDD& other) const;
    BDD& operator-=(const BDD& other);
    bool operator==(const BDD& other) const;
    bool operator!=(const BDD& other) const;
    bool IsZero() const;

    BDD ExistAbstract(const BDD& cube, unsigned limit = 0) const;
    BDD SwapVariables(const std::vector<BDD>& x, const std::vector<BDD>& y) const;
    BDD PickOneMinterm(std::vector<BDD> vars) const;
    void PrintMinterm() const;

private:
    explicit BDD(int root);
    int root_;
    friend class Cudd;
};

#endif
