/*
 * Checks which lists are made for a list mode and a set of named conferences, by building a
 * configuration per table row and comparing the whole result, order included: conferences 12 and 5
 * come back as 5, 12.
 */
#include "run.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

GeneratorConfig configured(int list_mode, std::initializer_list<int> conferences) {
  GeneratorConfig config;
  config.list_mode = list_mode;
  for (const int number : conferences) {
    config.conference_name_table[static_cast<std::size_t>(number)] = "Named";
    config.conference_list.push_back(number);
    // Entry 0 gets its name only when a conference is given, so the rows without conferences
    // expect no list 0 even in modes 1 and 3.
    config.conference_name_table[0] = std::string(no_conference_name);
  }
  config.conference_count = static_cast<int>(config.conference_list.size());
  return config;
}

TEST(ListsToMake, FollowTheListModeAndTheNamedConferences) {
  using Lists = std::vector<int>;
  const struct {
    int list_mode;
    std::initializer_list<int> conferences;
    Lists lists;
  } cases[] = {
      {3, {12, 5}, {0, 5, 12}},
      {2, {12, 5}, {5, 12}},
      {1, {12, 5}, {0}},
      {3, {}, {}},
      {1, {}, {}},
      {7, {12, 5}, {5, 12}},
      {0, {12, 5}, {}},
      {3, {200, 1}, {0, 1, 200}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lists_to_make(configured(c.list_mode, c.conferences)), c.lists) << c.list_mode;
  }
}

}  // namespace
}  // namespace korvanix
