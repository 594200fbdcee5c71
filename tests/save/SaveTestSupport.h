#pragma once

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace PirotanShogi::Testing {

// A fresh folder under the temporary folder holding the store file of one test; removed
// with everything in it.
class StoreDir : public TestSupport::TempDir {
public:
    std::string StoreFile() const { return file("keyvalue.sqlite"); }
};

// The log lines written while it exists, as "tag: message".
class LogLines : public TestSupport::LogCapture {
public:
    const std::vector<std::string>& lines = LogCapture::lines();
};

} // namespace PirotanShogi::Testing
