#pragma once
// What every contract suite shares. A contract suite states what a boundary
// interface promises, once, as value-parameterised GoogleTest cases over a
// subject: the implementation under test with the few things a case needs of
// its surroundings (a scratch folder, a way to plant or read what the
// implementation works on). Each test program that can run an implementation
// instantiates the suite with a factory of its subject:
//
//     TARVOLEN_CONTRACT(FileSystemContract, Posix, [] { return std::make_unique<PosixFiles>(); });
//
// so the fake of the unit tests and the real backends meet the same cases.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

template <class Subject>
struct Implementation {
    std::string name;
    std::function<std::unique_ptr<Subject>()> make;
};

template <class Subject>
void PrintTo(const Implementation<Subject>& implementation, std::ostream* out) {
    *out << implementation.name;
}

// A suite's fixture: a fresh subject for each case.
template <class SubjectType>
class ContractTest : public ::testing::TestWithParam<Implementation<SubjectType>> {
public:
    using Subject = SubjectType;

protected:
    void SetUp() override {
        subject = this->GetParam().make();
        ASSERT_NE(subject, nullptr);
    }
    void TearDown() override { subject.reset(); }

    std::unique_ptr<Subject> subject;
};

// The label of the implementation in the cases' names.
struct ImplementationName {
    template <class Subject>
    std::string operator()(const ::testing::TestParamInfo<Implementation<Subject>>& param) const {
        return param.param.name;
    }
};

// Runs every case of the suite over the implementation that the factory
// makes; the label names it in the cases' names (Posix/FileSystemContract...).
#define TARVOLEN_CONTRACT(suite, label, ...)                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                                 \
        label, suite, ::testing::Values(Implementation<suite::Subject>{#label, __VA_ARGS__}), \
        ImplementationName())
