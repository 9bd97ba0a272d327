#pragma once

// Runs the real `lumetra` executable (or another program) as a user would, and
// keeps its exit status and what it wrote on each stream.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Lumetra::Testing {

struct ProgramRun
{
    int status = -1;
    std::string output;
    std::string errors;

    // The lines of `text`, without their line breaks.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// `program` with `arguments`, in this process's environment changed by
// `changes` (a value of nullopt removes the variable); given up after
// `timeoutMs`.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::optional<std::string>>& changes = {},
                             int timeoutMs = 60000)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.insert(QString::fromStdString(name), QString::fromStdString(*value));
        } else {
            environment.remove(QString::fromStdString(name));
        }
    }
    QStringList list;
    for (const auto& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program), list);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program << " did not end within " << timeoutMs << " ms";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

// The built `lumetra` with `arguments`.
inline ProgramRun RunLumetra(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::optional<std::string>>& changes = {},
                             int timeoutMs = 60000)
{
    return RunProgram(LUMETRA_EXECUTABLE, arguments, changes, timeoutMs);
}

} // namespace Lumetra::Testing
