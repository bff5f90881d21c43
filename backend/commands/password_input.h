#pragma once

// Reading a new password for the operator's commands: typed at the terminal without echo (twice,
// so that a typing error is caught), or the first line of a file or of standard input for
// scripts. Never from the command line, where every local user can read it.

#include <QString>

#include <optional>

namespace qel::backend {

struct PasswordRead {
    QString password;   // the caller wipes it (wipeShared) once it is hashed
    QString problem;    // when no password could be read: why, for the operator
    bool usage = false; // the problem is how the command was called (exit code 2)
};

// `source`: empty for the terminal, "-" for standard input, otherwise a file. `who` names the
// user in the prompt.
PasswordRead readNewPassword(const QString& source, const QString& who);

} // namespace qel::backend
