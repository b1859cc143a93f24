#include "program.h"

#include <cstdio>
#include <exception>
#include <string>

#include "format.h"

namespace rec {

void stop(int code) { throw Stop{code, true, code == 13 || code == 1313}; }
void stop() { throw Stop{0, false, false}; }
void refuse() { throw Stop{0, false, true}; }

int run(const char* program, void (*body)(Files&), int argc, char** argv) {
    int status = 0;
    bool refused = false;
    std::string diagnostic;
    Files files(argc, argv);
    try {
        body(files);
    } catch (const Stop& s) {
        std::fflush(stdout);
        if (s.hasCode) {
            std::printf("STOP %d\n", s.code);
            status = s.code;
        }
        refused = s.refused;
    } catch (const Failure& e) {
        diagnostic = std::string(program) + ": " + e.what();
        status = failureStatus;
    } catch (const FieldError& e) {
        diagnostic = std::string(program) + ": " + e.what();
        status = failureStatus;
    } catch (const std::exception& e) {
        diagnostic = std::string(program) + ": internal fault: " + e.what();
        status = faultStatus;
    }
    if (!diagnostic.empty()) files.endReports(diagnostic);
    if (refused || !diagnostic.empty()) files.discardOutputs();
    std::fflush(stdout);
    if (!diagnostic.empty()) std::fprintf(stderr, "%s\n", diagnostic.c_str());
    return status;
}

}  // namespace rec
