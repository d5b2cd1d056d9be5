#pragma once
// A test world that loads the pack a test writes into its own temporary folder.

#include "engine/content/Pack.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class PackLoad : public TestWorld {
protected:
    std::unique_ptr<engine::content::Pack> load() {
        errors.clear();
        return engine::content::Pack::load(world, pack.path(), errors);
    }
    std::string allErrors() const {
        std::string s;
        for (auto& e : errors)
            s += e.text() + "\n";
        return s;
    }
    PackFolder pack;
    std::vector<engine::content::LoadError> errors;
};

} // namespace test
