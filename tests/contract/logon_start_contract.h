#pragma once
// The logon start boundary's contract (platform/logon_start.h).

#include <string>
#include <vector>

#include "contract/contract.h"
#include "platform/logon_start.h"

class LogonStartSubject {
public:
    virtual ~LogonStartSubject() = default;
    // An implementation whose entries are the case's own (a scratch
    // configuration folder, or names no program of the machine uses).
    virtual platform::ILogonStart& LogonStart() = 0;
    // Writes an entry of the name by hand, in no form Register writes.
    virtual void PlantForeignEntry(const std::wstring& name) = 0;
    // The program and its arguments as logging on would start them from the
    // entry, read the way the desktop session reads it.
    virtual std::vector<std::wstring> StartCommand(const std::wstring& name) = 0;
};

using LogonStartContract = ContractTest<LogonStartSubject>;

// The entry names the cases use.
inline constexpr wchar_t kContractEntryName[] = L"Tarvolen logon start test";
inline constexpr wchar_t kContractOtherEntryName[] = L"Tarvolen logon start test other";
