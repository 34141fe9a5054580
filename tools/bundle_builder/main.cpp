// bundle_builder: turns the content folders into bundles, version files, the packaged folder,
// the built-in resources and the server folder (see tools/content_lib/ContentBuild.h).
//
//   bundle_builder --out build --settings content/settings --res content/tables=Config
//       --res build/gen/art --templates content/templates --builtin build/gen/builtin
//       --builtin-file /usr/share/fonts/truetype/wqy/wqy-microhei.ttc=Fonts/wqy-microhei.ttc
//       --package UI/Pic/UIStudy
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/content_lib/ContentBuild.h"
#include "tools/content_lib/RequiredChildren.h"

namespace {

// "DIR" or "DIR=VALUE".
std::pair<std::string, std::string> SplitAssignment(const std::string& text) {
    // Cuts at the first '=', so "content/tables=Config" gives {"content/tables", "Config"} and a
    // later '=' stays in the value. Text without '=' gives an empty second part, which each caller
    // reads in its own way.
    const auto eq = text.find('=');
    if (eq == std::string::npos) return {text, ""};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace

// Translates the command line into `ContentOptions` and leaves the work to `BuildContent`. The
// exit code is 1 when the build reports errors, so a calling build script stops there.
int main(int argc, char** argv) {
    CLI::App app{"Builds the game's bundles, version files and resource folders"};
    std::string out, settings;
    // Options bound to a vector may be repeated on the command line, and their values are
    // collected in the order given.
    std::vector<std::string> res, templates, builtins, builtinFiles, packaged;
    app.add_option("--out", out, "build folder that receives app/ and server/")->required();
    app.add_option("--settings", settings, "folder with the two settings files")->required();
    app.add_option("--res", res, "resource root DIR, or DIR=Folder for a root that is one resource folder");
    app.add_option("--templates", templates,
                   "template root: Prefabs/ and Resources/ are built-in, required_children.json is checked, "
                   "everything else is bundled");
    app.add_option("--builtin", builtins, "folder copied into app/Resources (DIR or DIR=SubFolder)");
    app.add_option("--builtin-file", builtinFiles, "FILE=Relative/Path copied into app/Resources");
    app.add_option("--package", packaged,
                   "resource folder (or pattern with *) the packaged set carries even when its group leaves it "
                   "to the server");
    std::string strings;
    app.add_option("--strings", strings, "folder of the string tables, one <lang>.json per language");
    std::vector<std::string> nextRes;
    std::string nextVersion;
    app.add_option("--next-res", nextRes,
                   "resource root of a newer version for server_next/ (DIR or DIR=Folder)");
    app.add_option("--next-version", nextVersion, "root version of the newer version (v1_0_1)");
    // On a parse error or --help this macro returns from `main` with the exit code CLI11 chooses,
    // so nothing below runs with half-filled options.
    CLI11_PARSE(app, argc, argv);

    content::ContentOptions options;
    options.outDir = out;
    options.settingsDir = settings;
    options.packagedFolders = packaged;
    options.stringsDir = strings;
    for (const std::string& item : res) {
        auto [dir, prefix] = SplitAssignment(item);
        // The braces at the end are the list of names to leave out of the scan, which is empty for
        // plain resource roots.
        options.bundleRoots.push_back({dir, prefix, {}});
    }
    for (const std::string& item : nextRes) {
        auto [dir, prefix] = SplitAssignment(item);
        options.nextRoots.push_back({dir, prefix, {}});
    }
    options.nextRootVersion = nextVersion;
    for (const std::string& dir : templates) {
        // The list of children the windows need sits beside the templates; it is a check, not a resource.
        const std::filesystem::path list = std::filesystem::path(dir) / content::kRequiredChildrenFile;
        // Without the file `requiredChildren` stays empty, and `BuildContent` then skips that
        // check. If several template roots have one, the last root's list is used.
        if (std::filesystem::is_regular_file(list)) options.requiredChildren = list;
        // One template root is registered up to three times. The names excluded here are the parts
        // handled by the two lines below and the check above, so built-in templates do not end up
        // in bundles as well.
        options.bundleRoots.push_back({dir, "", {"Prefabs", "Resources", content::kRequiredChildrenFile}});
        // The files keep their "Prefabs/" prefix, while those of Resources/ go to the top level:
        // Prefabs/A.json stays Prefabs/A.json, but Resources/B.json becomes B.json.
        options.builtinRoots.push_back({std::filesystem::path(dir) / "Prefabs", "Prefabs"});
        options.builtinRoots.push_back({std::filesystem::path(dir) / "Resources", ""});
    }
    for (const std::string& item : builtins) {
        auto [dir, dest] = SplitAssignment(item);
        options.builtinRoots.push_back({dir, dest});
    }
    for (const std::string& item : builtinFiles) {
        auto [file, dest] = SplitAssignment(item);
        // Without a destination the file goes to the top of app/Resources under its own name, so
        // fonts/a.ttc becomes a.ttc.
        if (dest.empty()) dest = std::filesystem::path(file).filename().string();
        options.builtinFiles.push_back({file, dest});
    }

    std::vector<std::string> errors;
    if (!content::BuildContent(options, errors)) {
        // The build gathers its errors instead of stopping at the first, so one run can show
        // several problems.
        for (const std::string& error : errors) std::cerr << "bundle_builder: error: " << error << "\n";
        return 1;
    }
    return 0;
}
