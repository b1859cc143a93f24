// Statements run against real files of a scratch directory.
#pragma once
#include <string>
#include <vector>

#include "records.h"
#include "runner.h"

class Scratch {
public:
    testrun::Dir dir{"records"};

    // A fresh file name in the directory.
    std::string fresh() { return dir.file("f" + std::to_string(++n_)); }

    // The lines that one write statement puts into a new file.
    std::vector<std::string> written(const rec::Format& f, rec::Items items) {
        std::string name = fresh();
        {
            rec::Files io;
            io.createNew(1, name);
            io.write(1, f, items);
        }
        return testrun::split(readAll(name));
    }

    // One read statement on a file holding text.
    void read(const std::string& text, const rec::Format& f, rec::Items items) {
        std::string name = fileOf(text);
        rec::Files io;
        io.openExisting(1, name);
        io.read(1, f, items);
    }

    std::string fileOf(const std::string& text) {
        std::string name = fresh();
        std::FILE* fp = std::fopen(name.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
        return name;
    }

    static std::string readAll(const std::string& name) {
        std::string t;
        if (std::FILE* fp = std::fopen(name.c_str(), "rb")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) t.append(buf, n);
            std::fclose(fp);
        }
        return t;
    }

private:
    int n_ = 0;
};
