#include "shell_run_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

std::vector<BatchEntry> FrameworkEntries(float testingTime, float logInterval, int screenshot, int screenshotFormat) {
    return {
        {"Adapter", "PARAMETER", "INT", 0, 0},
        {"Device", "PARAMETER", "INT", 0, 0},
        {"Window Mode", "PARAMETER", "INT", 0, 0},
        {"Display Width", "PARAMETER", "INT", 640, 0},
        {"Display Height", "PARAMETER", "INT", 480, 0},
        {"Refresh Rate", "PARAMETER", "INT", 60, 0},
        {"Vertex Processing", "PARAMETER", "INT", 0, 0},
        {"FPS", "RESULT", "FLOAT", 0, 0},
        {"Screenshot", "PARAMETER", "INT", screenshot, 0},
        {"Screenshot Format", "PARAMETER", "INT", screenshotFormat, 0},
        {"Screenshot Source", "PARAMETER", "INT", 1, 0},
        {"Screenshot File", "RESULT", "URL", 0, 0},
        {"Testing Time (sec.)", "PARAMETER", "FLOAT", 0, testingTime},
        {"Logging (sec.)", "PARAMETER", "FLOAT", 0, logInterval},
    };
}

std::string SubsetText(const std::string& name, const std::string& about, const std::vector<BatchEntry>& entries) {
    std::ostringstream out;
    out << "Subset {\n Name \"" << name << "\"\n TestAbout {\n " << about << "\n }\n"
        << " TestParametersList " << entries.size() << " {\n";
    for (const BatchEntry& e : entries)
        out << "  Parameter { \"" << e.name << "\" " << e.kind << " " << e.type << " " << e.intValue << " "
            << std::fixed << e.floatValue << " \"\" }\n";
    out << " }\n}\n";
    return out.str();
}

std::string BatchText(const std::string& category, const std::string& subcategory, const std::string& test,
                      const std::string& subsets, size_t count) {
    std::ostringstream out;
    out << "OssiantBatch {\n Version 104\n BatchCategoriesList 1 {\n BatchCategory {\n \"" << category << "\" \"\"\n"
        << " BatchSubCategoriesList 1 {\n BatchSubCategory {\n \"" << subcategory << "\" \"\"\n"
        << " BatchTestsList 1 {\n BatchTest {\n \"" << test << "\" \"\"\n SubsetsList " << count << " {\n"
        << subsets << " }\n }\n }\n }\n }\n }\n }\n}\n";
    return out.str();
}

std::map<std::string, std::vector<std::string>> SubsetRows(const std::string& document) {
    std::map<std::string, std::vector<std::string>> rows;
    const std::regex row(R"(<tr>([\s\S]*?)</tr>)");
    const std::regex cell(R"(<td class = xl2[5-7]2687[12]>(?:<Data ss:Type="Number">)?([^<]*))");
    for (auto r = std::sregex_iterator(document.begin(), document.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string body = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back((*c)[1]);
        if (cells.size() > 1) rows[cells[0]] = cells;
    }
    return rows;
}

ProgressLines CountProgressLines(const std::string& log, const std::string& testName) {
    const std::string prefix = "Log: " + testName + ": ";
    ProgressLines lines;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        const std::string line = log.substr(at, log.find("\r\n", at) - at);
        lines.starting += line.ends_with(" : starting...");
        lines.finishing += line.ends_with(" : finishing...");
    }
    return lines;
}

ShellCopy::ShellCopy(const std::vector<std::string>& modulePaths) {
    const fs::path run = OSSIANT_RUN_FOLDER;
    fs::create_directories(temp_.At("exe/Modules"));
    fs::copy_file(OSSIANT_SHELL_PATH, temp_.At("exe/D3DOssiant"));
    fs::permissions(temp_.At("exe/D3DOssiant"), fs::perms::owner_all);
    // The modules find the platform libraries at $ORIGIN/../lib.
    fs::create_directory_symlink(run / "lib", temp_.At("exe/lib"));
    for (const std::string& module : modulePaths)
        fs::copy_file(module, temp_.At("exe/Modules/" + fs::path(module).filename().string()));
    fs::copy(run / "Modules/media", temp_.At("exe/Modules/media"), fs::copy_options::recursive);
    // No shell splash; the tests' own splashes stay on, so their pictures load too.
    fixture::WriteTextFile(temp_.At("config/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options"),
                           "ShowSplashScreen=0\n");
}

int ShellCopy::Run(const std::string& arguments) const {
    const std::string command = "cd '" + temp_.path() + "' && XDG_CONFIG_HOME='" + temp_.At("config") +
                                "' timeout 240 ./exe/D3DOssiant " + arguments + " > '" + temp_.At("out.txt") +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellCopy::Output() const { return fixture::ReadTextFile(temp_.At("out.txt")); }

}  // namespace e2e
