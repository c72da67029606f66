#pragma once
// A fresh data folder per test, plus file helpers and an independent Base64 encoder, so the tests
// can write store files by hand rather than through the game's own writer.
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "data/VorPlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class StoreTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("motorace-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        // The store starts in this test's folder, also when one program runs every test.
        Vor::PlayerPrefs::Restart();
        writesBefore = Vor::PlayerPrefs::fileWriteCount();
        engine::Debug::SetEchoToStderr(false);
        listener = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
            if (type != engine::LogType::Log) warnings.push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        std::filesystem::remove_all(dir);
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    // Warnings and errors logged since the test began that hold the text.
    int CountLog(const std::string& text) const {
        int n = 0;
        for (const auto& w : warnings)
            if (w.find(text) != std::string::npos) ++n;
        return n;
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    static std::string base64(const std::string& in) {
        static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        std::size_t i = 0;
        for (; i + 2 < in.size(); i += 3) {
            unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
            out += abc[v >> 18 & 63];
            out += abc[v >> 12 & 63];
            out += abc[v >> 6 & 63];
            out += abc[v & 63];
        }
        if (i + 1 == in.size()) {
            unsigned v = (unsigned char)in[i] << 16;
            out += abc[v >> 18 & 63];
            out += abc[v >> 12 & 63];
            out += "==";
        } else if (i + 2 == in.size()) {
            unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
            out += abc[v >> 18 & 63];
            out += abc[v >> 12 & 63];
            out += abc[v >> 6 & 63];
            out += '=';
        }
        return out;
    }
    static std::string unbase64(const std::string& in) {
        std::string out;
        unsigned v = 0;
        int bits = 0;
        for (char c : in) {
            int d = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26
                  : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : c == '/' ? 63 : -1;
            if (d < 0) continue;
            v = v << 6 | unsigned(d);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += char(v >> bits & 0xFF);
            }
        }
        return out;
    }
    // One record exactly as the store file lays it out.
    static std::string record(const std::string& tag, const std::string& key, const std::string& value) {
        return tag + "{QPP.Separator}" + key + "{QPP.Separator}" + value + "\n{QPP.Section}\n";
    }

    // Store files written since this test began (the count runs for the whole process).
    int writesSinceStart() const { return Vor::PlayerPrefs::fileWriteCount() - writesBefore; }

    std::filesystem::path dir;
    int writesBefore = 0;
    std::vector<std::string> warnings;
    int listener = 0;
};
