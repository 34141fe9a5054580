// The game's own templates against the list of children their controllers look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/content_lib/ContentScan.h"
#include "tools/content_lib/RequiredChildren.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(KIDS_SOURCE_DIR) / "content";
const fs::path kList = kContent / "templates" / content::kRequiredChildrenFile;

// Tables are keyed by lower-cased file stem, so the lookup ignores the case of file names; two
// names differing just in case would share one key, and the one visited later wins.
std::map<std::string, fs::path> Tables() {
    std::map<std::string, fs::path> tables;
    for (const auto& entry : fs::directory_iterator(kContent / "tables"))
        if (entry.path().extension() == ".xml")
            tables[content::ToLower(entry.path().stem().string())] = entry.path();
    return tables;
}

bool Lists(const std::vector<content::RequiredChild>& children, const std::string& path) {
    return std::any_of(children.begin(), children.end(),
                       [&](const content::RequiredChild& child) { return child.path == path; });
}

TEST(RequiredChildren, SourceTemplatesHaveEveryRequiredChild) {
    std::vector<fs::path> templates;
    // The list sits in the same tree as the templates but is not one, so it is left out. Both
    // paths grow from kContent, so comparing them as text is enough.
    for (const auto& entry : fs::recursive_directory_iterator(kContent / "templates"))
        if (entry.path().extension() == ".json" && entry.path() != kList) templates.push_back(entry.path());
    std::vector<std::string> errors;
    content::CheckRequiredChildren(kList, Tables(), templates, errors);
    // Non-fatal failures let one run report all the problems.
    for (const std::string& error : errors) ADD_FAILURE() << error;
}

TEST(RequiredChildren, TableRowsBecomeChildrenOfTheirWindow) {
    std::vector<std::string> errors;
    const auto required = content::ReadRequiredChildren(kList, Tables(), errors);
    // This must be fatal, since the lines below dereference `required`.
    ASSERT_TRUE(required) << errors.front();
    const auto& animalShap = required->at("UIAnimalShap");
    const auto& farmOrWild = required->at("UIFarmOrWild");
    EXPECT_TRUE(Lists(animalShap, "AnimalSeatUp/dog_shadow"));
    EXPECT_TRUE(Lists(animalShap, "AnimalSeatUp/kangaroo_shadow"));
    EXPECT_TRUE(Lists(farmOrWild, "Farm/chicken"));
    EXPECT_TRUE(Lists(farmOrWild, "Wild/monkey"));
    // The negative case: a reader that attached table rows to both parents would pass the checks
    // above and fail here.
    EXPECT_FALSE(Lists(farmOrWild, "Farm/monkey"));
    EXPECT_TRUE(Lists(required->at("UIDuck"), "Prefabs/Shap/ShapSprite/Seat"));
}

}  // namespace
