#include "conditions.h"

#include "interpreter.h"
#include "program_reader.h"
#include "variables.h"

#define OR_CONNECTIVE 6

/* Entry d of branchTaken belongs to the chain open at depth d; entry 0 is
 * never used, so chains nest at most 19 deep. */
#define BRANCH_FLAGS 20

static uint8_t branchTaken[BRANCH_FLAGS];
static uint8_t ifDepth;

void resetIfState(void)
{
    for (uint8_t i = 0; i < BRANCH_FLAGS; ++i)
        branchTaken[i] = 0;
    ifDepth = 0;
}

static uint8_t compare(int32_t value, uint8_t operatorCode, int32_t constant)
{
    switch (operatorCode) {
    case 0: return value == constant;
    case 1: return value != constant;
    case 2: return value < constant;
    case 3: return value > constant;
    case 4: return value <= constant;
    case 5: return value >= constant;
    /* Codes the compiler never writes make the clause false. */
    default: return 0;
    }
}

uint8_t walkCondition(uint8_t count, uint8_t evaluate)
{
    uint8_t result = 1;
    uint8_t connective = 0;
    for (;;) {
        uint8_t variable = nextProgramByte();
        uint8_t comparison = nextProgramByte();
        int32_t constant = nextProgramConstant(constantWidth(variable));
        if (evaluate) {
            uint8_t truth = compare(readVariable(variable), comparison, constant);
            /* Strictly left to right: A OR B AND C is (A OR B) AND C. */
            if (connective == OR_CONNECTIVE)
                result = result || truth;
            else
                result = result && truth;
        }
        if (count <= 3)
            return result;
        count -= 4;
        connective = nextProgramByte();
    }
}

uint8_t evaluateCondition(uint8_t count)
{
    return walkCondition(count, 1);
}

static void expectMarker(void)
{
    if (nextProgramByte() != 0xFF)
        haltProgram();
}

/* ELSIF, ELS and ENDIF act on the chain open at ifDepth; none is open at 0. */
static void requireOpenChain(void)
{
    if (ifDepth == 0)
        haltProgram();
}

/* Step 4 of IF and ELSIF: a chain runs at most one branch. The condition is
 * read even when the chain has already run one, whose later branches are
 * then passed over. */
static uint8_t enterBranchIf(uint8_t holds)
{
    if (holds && !branchTaken[ifDepth]) {
        branchTaken[ifDepth] = 1;
        return 1;
    }
    return 0;
}

static uint8_t nextConditionHolds(void)
{
    return evaluateCondition(nextProgramByte());
}

/* Passes over the rest of a branch instruction by instruction, counting the
 * chains nested in it, to this chain's next ELSIF, its ELS or its ENDIF. */
static void findNextBranch(void)
{
    uint16_t searchDepth = ifDepth;
    for (;;) {
        uint8_t opcode = peekProgramByte();
        if (opcode == 8) {
            ++searchDepth;
        } else if (searchDepth == ifDepth && opcode == 9) {
            ++programCounter;
            expectMarker();
            if (enterBranchIf(nextConditionHolds()))
                return;
            continue;
        } else if (searchDepth == ifDepth && opcode == 10 && !branchTaken[ifDepth]) {
            ++programCounter;
            expectMarker();
            branchTaken[ifDepth] = 1;
            return;
        } else if (opcode == 11) {
            if (searchDepth == ifDepth) {
                ++programCounter;
                expectMarker();
                branchTaken[ifDepth] = 0;
                --ifDepth;
                return;
            }
            --searchDepth;
        }
        skipInstruction();
    }
}

/* Like findNextBranch, but only the chain's ENDIF ends the search. */
static void findEndIf(void)
{
    uint16_t searchDepth = ifDepth;
    for (;;) {
        uint8_t opcode = peekProgramByte();
        if (opcode == 8) {
            ++searchDepth;
        } else if (opcode == 11) {
            if (searchDepth == ifDepth) {
                ++programCounter;
                expectMarker();
                branchTaken[ifDepth] = 0;
                --ifDepth;
                return;
            }
            --searchDepth;
        }
        skipInstruction();
    }
}

void ifInstruction(void)
{
    if (ifDepth == BRANCH_FLAGS - 1)
        haltProgram();
    ++ifDepth;
    expectMarker();
    if (!enterBranchIf(nextConditionHolds()))
        findNextBranch();
}

void elsifInstruction(void)
{
    requireOpenChain();
    expectMarker();
    if (!enterBranchIf(nextConditionHolds()))
        findNextBranch();
}

void elsInstruction(void)
{
    requireOpenChain();
    expectMarker();
    if (branchTaken[ifDepth]) {
        findEndIf();
        return;
    }
    branchTaken[ifDepth] = 1;
}

void endifInstruction(void)
{
    requireOpenChain();
    expectMarker();
    branchTaken[ifDepth] = 0;
    --ifDepth;
}
