#pragma once
// The one diagnostic channel: why a call failed, in the words of the system
// that refused it (an error text, errno, a library's result). The process's
// entry installs one sink; until then, and for a diagnostic raised while the
// sink itself is writing, lines go to standard error. Any thread may report.
// Reports name the failed call and its reason only, never a secret.

#include <string>

class IDiagnosticSink {
public:
    virtual ~IDiagnosticSink() = default;
    // One line as UTF-8, without its line end. Calls never overlap.
    virtual void Write(const std::string& line) = 0;
};

// The process-wide sink, or null for standard error alone. The sink must stay
// alive for every later report, let-go workers' included.
void InstallDiagnosticSink(IDiagnosticSink* sink);

// Reports that the call named by where failed because of why.
void Diagnose(const std::wstring& where, const std::wstring& why);

// The line Diagnose hands to the sink.
std::string DiagnosticLine(const std::wstring& where, const std::wstring& why);
