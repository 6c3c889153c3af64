#pragma once
// The profile store boundary's contract (platform/profile_store.h).

#include <string>

#include "contract/contract.h"
#include "platform/profile_store.h"

class ProfileStoreSubject {
public:
    virtual ~ProfileStoreSubject() = default;
    virtual platform::IProfileStore& Store() = 0;
    // The path of a settings file of the name in an empty folder of the
    // case's own; the file does not exist yet.
    virtual std::wstring File(const std::wstring& name) = 0;
};

using ProfileStoreContract = ContractTest<ProfileStoreSubject>;
