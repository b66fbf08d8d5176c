// The documents the scenarios of results_scenarios.h must give, written out
// from the documents' fixed layout with the scenarios' values filled in by
// hand. Every "\n" of a piece is a "\r\n" on disk.
#pragma once

#include <string>

namespace resultstest {

// What both documents hold in every mode, and all they hold without a run.
std::string ExpectedHtmlHead();
std::string ExpectedExcelHead();

std::string ExpectedHtmlPassedSingleRun();
std::string ExpectedHtmlInterruptedSingleRun();
std::string ExpectedHtmlInterruptedBatch();

std::string ExpectedExcelPassedSingleRun();
std::string ExpectedExcelInterruptedSingleRun();
std::string ExpectedExcelInterruptedBatch();

// "\n" -> "\r\n".
std::string OnDisk(const std::string& text);

}  // namespace resultstest
