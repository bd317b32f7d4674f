/*
 * Holds the transition tables against a second copy of the screen graph, kept here as text.
 * parse_row turns a line of that text into a node number and its pairs, which the first test
 * compares with frame::transition_table entry by entry. Later tests check the spare entries, the
 * range of the next nodes and the answers of the lookup functions. The tests share only constant
 * data, so their order is free. A changed row in the program needs the same change in the text
 * here.
 */
#include "frame/node_handlers.h"
#include "frame/node_tables.h"
#include "frame/screen_graph.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace {

using frame::Transition;

// Each node's transitions as the screens were designed: "node: code>next, ...".
const char* const node_rows[] = {
    "1: 32>2",
    "2: 49>4, 50>35, 51>23, 52>9, 53>20, 27>3",
    "3: 27>0",
    "4: 49>5, 50>6, 51>7, 52>8, 27>2",
    "5: 32>6, 27>4",
    "6: 32>7, 27>4",
    "7: 32>8, 27>4",
    "8: 27>4",
    "9: 32>10, 27>2",
    "10: 65>11, 66>12, 67>19, 27>2",
    "11: 27>10",
    "12: 65>13, 66>15, 67>17, 27>10",
    "13: 32>14, 27>12",
    "14: 27>12",
    "15: 32>16, 27>12",
    "16: 27>12",
    "17: 32>18, 27>12",
    "18: 27>12",
    "19: 136>10, 32>10",
    "20: 32>21, 27>2",
    "21: 32>22, 27>2",
    "22: 136>21, 27>2",
    "23: 65>24, 66>25, 67>26, 68>27, 69>28, 70>29, 27>2",
    "24: 32>25, 27>23",
    "25: 32>26, 27>23",
    "26: 32>27, 27>23",
    "27: 27>23",
    "28: 32>29, 27>23",
    "29: 32>30, 27>23",
    "30: 32>31, 27>23",
    "31: 32>29, 27>23, 65>32, 66>33, 67>34",
    "32: 27>31",
    "33: 27>31",
    "34: 27>31",
    "35: 32>36, 27>2",
    "36: 32>37",
    "37: 32>38, 49>38, 27>38",
    "38: 50>39, 49>44, 27>2, 128>40",
    "39: 13>41, 27>38",
    "40: 32>37",
    "41: 13>42, 27>37, 0>38",
    "42: 49>45, 50>43, 13>0, 172>0, 173>0, 27>37",
    "43: 32>89, 27>42",
    "44: 32>45",
    "45: 13>47, 133>46, 27>36",
    "46: 49>37, 50>42",
    "47: 13>48, 27>36, 133>45",
    "48: 13>49, 133>47, 27>36",
    "49: 13>50, 133>48, 27>36",
    "50: 13>51, 133>49, 27>36",
    "51: 13>52, 133>50, 27>36",
    "52: 13>53, 133>51, 27>36",
    "53: 13>54, 133>52, 27>36",
    "54: 13>55, 133>53, 27>36",
    "55: 13>56, 133>54, 27>36",
    "56: 13>58, 132>57, 133>55, 27>36",
    "57: 32>56",
    "58: 65>59, 66>60, 133>56, 27>36",
    "59: 13>73, 133>58, 27>58",
    "60: 32>61",
    "61: 13>62, 133>58, 27>58",
    "62: 13>63, 133>61, 27>58",
    "63: 13>64, 133>62, 27>58",
    "64: 13>65, 133>63, 27>58",
    "65: 13>66, 133>64, 27>58",
    "66: 13>67, 133>65, 27>58",
    "67: 13>68, 133>66, 27>58",
    "68: 13>69, 133>67, 27>58",
    "69: 13>70, 133>68, 27>58",
    "70: 13>71, 133>69, 27>58",
    "71: 13>72, 133>70, 27>58",
    "72: 0>73, 32>72",
    "73: 132>75, 130>76, 13>77, 133>74, 27>36",
    "74: 65>59, 66>71",
    "75: 27>73",
    "76: 32>73",
    "77: 89>78, 78>78, 133>73, 27>36",
    "78: 13>79, 133>77, 27>36",
    "79: 89>80, 78>80, 133>78, 27>36",
    "80: 13>81, 133>79, 27>36",
    "81: 13>82, 133>80, 27>36",
    "82: 13>83, 133>81, 27>36",
    "83: 13>84, 133>82, 27>36",
    "84: 13>85, 133>83, 27>36",
    "85: 13>86, 133>84, 27>36",
    "86: 13>87, 133>85, 27>36",
    "87: 13>88, 133>86, 27>36",
    "88: 13>89, 133>87, 27>36",
    "89: 32>90, 27>36, 0>45",
    "90: 0>91, 131>45",
    "91: 128>92, 130>93, 131>45, 132>96, 134>94, 135>95, 27>2",
    "92: 130>93, 131>45, 132>96, 134>94, 135>95, 32>91, 27>2",
    "93: 32>91",
    "94: 32>91",
    "95: 32>91",
    "96: 32>97, 27>36, 0>42, 135>98, 131>45",
    "97: 131>45, 135>98, 27>36",
    "98: 32>97",
};

// Sets node from the number before the colon and returns the pairs in the order written: "5: 32>6,
// 27>4" gives node 5 with {32, 6} and {27, 4}. If no number can be read, the extraction stores 0
// in node, which the caller's lower bound of 1 rejects.
std::vector<Transition> parse_row(const std::string& text, int& node) {
    std::istringstream in(text);
    char colon = 0;
    in >> node >> colon;
    std::vector<Transition> pairs;
    int code = 0, next = 0;
    char arrow = 0, comma = 0;
    // The separators are read as single characters and not compared with anything. After the last
    // pair the read of the comma fails, and the failed stream then ends the loop.
    while (in >> code >> arrow >> next) {
        pairs.push_back({static_cast<int16_t>(code), static_cast<int16_t>(next)});
        in >> comma;
    }
    return pairs;
}

TEST(NodeTables, EveryRowHoldsItsPairsInOrderThenSpareEntries) {
    std::set<int> seen;
    for (const char* text : node_rows) {
        int node = -1;
        const std::vector<Transition> pairs = parse_row(text, node);
        // The range must be known before node indexes the table below, hence ASSERT, which leaves
        // the test, and not EXPECT.
        ASSERT_GE(node, 1) << text;
        ASSERT_LT(node, frame::node_count) << text;
        // The loop below runs over the table's row, so pairs beyond its length would go uncompared
        // without this check.
        ASSERT_LE(pairs.size(), std::size_t{frame::row_entries}) << text;
        seen.insert(node);
        const auto& row = frame::transition_table[node];
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Past the listed pairs a row must be {0, 0} to its end. Node 8 lists one pair, so
            // entry 0 is {27, 4} and the rest are spare.
            const Transition want = i < pairs.size() ? pairs[i] : Transition{0, 0};
            EXPECT_EQ(row[i].code, want.code) << "node " << node << " entry " << i;
            EXPECT_EQ(row[i].next, want.next) << "node " << node << " entry " << i;
        }
    }
    // The set drops duplicates and holds only numbers from 1 to node_count - 1, so this size means
    // that each of those nodes has a line. A node listed twice cannot hide a missing one.
    EXPECT_EQ(seen.size(), std::size_t{frame::node_count - 1});
    for (const Transition& t : frame::transition_table[0]) {
        EXPECT_EQ(t.code, 0);
        EXPECT_EQ(t.next, 0);
    }
}

// These three nodes list seven pairs each. Rows fill from the front, so looking at the last entry
// is enough to tell a full row.
TEST(NodeTables, OnlyNodes23And91And92HaveNoSpareEntry) {
    for (int node = 0; node < frame::node_count; ++node) {
        const Transition last = frame::transition_table[node][frame::row_entries - 1];
        // Either field marks the entry as used, because code 0 is a real code in some rows, such
        // as 0>45 of node 89.
        const bool full = last.code != 0 || last.next != 0;
        EXPECT_EQ(full, node == 23 || node == 91 || node == 92) << node;
    }
}

TEST(NodeTables, EveryNextNodeIsANodeOfTheGraph) {
    for (const auto& row : frame::transition_table)
        for (const Transition& t : row) {
            // 0 is allowed here: spare entries hold it, and rows such as 3: 27>0 lead to node 0.
            EXPECT_GE(t.next, 0);
            EXPECT_LT(t.next, frame::node_count);
        }
    for (const Transition& t : frame::global_table) {
        // The lower bound is 1, so no global code may lead to node 0.
        EXPECT_GE(t.next, 1);
        EXPECT_LT(t.next, frame::node_count);
    }
}

TEST(NodeTables, GlobalTableListsEachGlobalCodeInOrder) {
    const int next_nodes[frame::global_count] = {4,  5,  6,  7,  8,  35, 36, 44, 89, 96, 23, 24,
                                                 25, 26, 27, 28, 29, 9,  11, 12, 19, 20, 21};
    for (int i = 0; i < frame::global_count; ++i) {
        // The codes have no gaps, so entry i belongs to code 193 + i: entry 7 is code 200 and
        // leads to node 44.
        EXPECT_EQ(frame::global_table[i].code, 193 + i);
        EXPECT_EQ(frame::global_table[i].next, next_nodes[i]) << 193 + i;
    }
}

TEST(NodeTables, NoScreenIsWiredBeforeItIsBuilt) {
    EXPECT_EQ(frame::node_handlers[0], nullptr);   // node 0 ends the run and never has one
}

// -1 means that nothing matched; 0 is a real answer, node 0. Code 0 therefore gives 0 on a row
// with a spare entry and -1 on a full one, unless the row lists code 0 itself.
TEST(NodeTables, LookupsFollowTheRows) {
    EXPECT_EQ(frame::node_transition(2, 50), 35);
    EXPECT_EQ(frame::node_transition(2, 27), 3);
    EXPECT_EQ(frame::node_transition(5, 0), 0);      // the first spare entry
    EXPECT_EQ(frame::node_transition(23, 0), -1);    // no spare entry
    EXPECT_EQ(frame::node_transition(41, 0), 38);    // a listed 0 comes before the spares
    EXPECT_EQ(frame::node_transition(72, 0), 73);
    EXPECT_EQ(frame::node_transition(89, 0), 45);
    EXPECT_EQ(frame::node_transition(90, 0), 91);
    EXPECT_EQ(frame::node_transition(96, 0), 42);
    EXPECT_EQ(frame::node_transition(10, 'a'), -1);  // the tables hold upper-case codes
    EXPECT_EQ(frame::node_transition(10, 'A'), 11);
    EXPECT_EQ(frame::node_transition(-1, 32), -1);
    EXPECT_EQ(frame::node_transition(99, 0), -1);
    // The answer depends on the code, but the node is still checked: 0 and 57 are accepted, -1 is
    // not.
    EXPECT_EQ(frame::global_transition(0, 200), 44);
    EXPECT_EQ(frame::global_transition(57, 215), 21);
    EXPECT_EQ(frame::global_transition(-1, 200), -1);
    EXPECT_EQ(frame::global_transition(5, 216), -1);
    EXPECT_EQ(frame::global_transition(5, 192), -1);
}

TEST(NodeTables, GlobalCodesAre193To215) {
    EXPECT_FALSE(frame::is_global_code(192));
    EXPECT_TRUE(frame::is_global_code(193));
    EXPECT_TRUE(frame::is_global_code(215));
    EXPECT_FALSE(frame::is_global_code(216));
    // A negative code is outside the range even when its magnitude is inside.
    EXPECT_FALSE(frame::is_global_code(-193));
}

} // namespace
