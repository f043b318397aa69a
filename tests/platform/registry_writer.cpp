// A second process for the registry file and lock tests.
//   registry_writer write FILE PREFIX COUNT ROUNDS  sets PREFIX0..PREFIX(COUNT-1) to the round number, round after
//   round registry_writer count FILE                      counts "Counter" up from its stored value for ever; says
//   "ready"
//                                                   after the first write
//   registry_writer instance LOCKFILE hold|check    says 1 or 0 for previousInstance(); hold keeps the lock until
//                                                   its standard input ends
//   registry_writer read FILE NAME                  says the value's text
//   registry_writer batch FILE PREFIX COUNT         sets PREFIX0..PREFIX(COUNT-1) to the round number in one batch,
//                                                   round after round for ever; says "ready" after the first
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/instance_lock.h"
#include "platform/registry_file.h"

namespace vorlan {
namespace {

constexpr char kKey[] = "Software\\Quentaro\\Vorlan Screen Saver";

bool SetText(RegistryFile& file, const std::string& name, const std::string& text) {
    HKEY key = 0;
    if (file.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return false;
    const long status = file.RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                                            static_cast<uint32_t>(text.size()));
    file.RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::string GetText(RegistryFile& file, const std::string& name) {
    HKEY key = 0;
    if (file.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return {};
    std::string text(64, '\0');
    auto size = static_cast<uint32_t>(text.size());
    const long status = file.RegQueryValueExA(key, name, nullptr, reinterpret_cast<uint8_t*>(text.data()), &size);
    file.RegCloseKey(key);
    return status == ERROR_SUCCESS ? text.substr(0, size) : std::string();
}

void Say(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

int Write(const char* path, const std::string& prefix, int count, int rounds) {
    RegistryFile file(path);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < count; ++i) {
            if (!SetText(file, prefix + std::to_string(i), std::to_string(round))) return 1;
        }
    }
    return 0;
}

int Count(const char* path) {
    RegistryFile file(path);
    const long first = std::atol(GetText(file, "Counter").c_str()) + 1;
    for (long counter = first;; ++counter) {
        if (!SetText(file, "Counter", std::to_string(counter))) return 1;
        if (counter == first) Say("ready\n");
    }
}

int Read(const char* path, const std::string& name) {
    RegistryFile file(path);
    Say((GetText(file, name) + "\n").c_str());
    return 0;
}

int Batch(const char* path, const std::string& prefix, int count) {
    RegistryFile file(path);
    for (long round = 1;; ++round) {
        RegistryFile::Batch batch(file);
        for (int i = 0; i < count; ++i) SetText(file, prefix + std::to_string(i), std::to_string(round));
        if (batch.commit()) return 1;
        if (round == 1) Say("ready\n");
    }
}

int Instance(const char* path, const std::string& how) {
    const InstanceLock lock(path);
    Say(lock.previousInstance() ? "1\n" : "0\n");
    if (how == "hold") {
        char byte;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
    }
    return 0;
}

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 6) return vorlan::Write(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (command == "count" && argc == 3) return vorlan::Count(argv[2]);
    if (command == "instance" && argc == 4) return vorlan::Instance(argv[2], argv[3]);
    if (command == "read" && argc == 4) return vorlan::Read(argv[2], argv[3]);
    if (command == "batch" && argc == 5) return vorlan::Batch(argv[2], argv[3], std::atoi(argv[4]));
    std::fputs("usage: registry_writer write FILE PREFIX COUNT ROUNDS | count FILE | instance LOCKFILE hold|check"
               " | read FILE NAME | batch FILE PREFIX COUNT\n",
               stderr);
    return 2;
}
