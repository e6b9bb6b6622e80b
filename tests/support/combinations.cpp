/*
 * Fills the next slot of combiTable, advancing currentIndex first, with the id and, at each
 * entry's position, the item, stay mark and count of products and requirements; unlisted positions
 * keep what the slot held.
 */
#include "combinations.h"

#include "definitions.h"

int Combination(std::initializer_list<Entry> gen, std::initializer_list<Entry> req,
                const std::string &id)
{
    combis &combination = combiTable[++currentIndex];
    combination.id = id;
    for (const Entry &entry : gen) {
        combination.gen[entry.position].id = entry.item;
        combination.gen[entry.position].marked = entry.stay;
        combination.genCount[entry.position] = entry.count;
    }
    for (const Entry &entry : req) {
        combination.req[entry.position].id = entry.item;
        combination.req[entry.position].marked = entry.stay;
        combination.reqCount[entry.position] = entry.count;
    }
    return currentIndex;
}
