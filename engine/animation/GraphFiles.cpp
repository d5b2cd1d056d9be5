// Graph files of content packs: the project file lists them under "graphs", each file
// holds {"graphs": [{"id", "name"?, "parameters", "entryState", "states",
// "transitions"}]}. Every graph becomes an AnimatorController asset under its id (so
// asset files and other graphs name it like any asset); the graph is checked once
// every reference is resolved, and its problems are load errors of the file.

#include "engine/animation/AnimatorController.h"
#include "engine/content/Pack.h"

namespace engine {

namespace {

void readGraphFile(const content::Node& root, content::PackContext& ctx) {
    auto& reg = content::Registry::instance();
    const content::TypeInfo* type = reg.find(typeid(AnimatorController));
    auto list = root.isObject() ? root.member("graphs") : nullptr;
    if (!list || !list->isArray()) {
        ctx.error(list ? *list : root, "a graph file is an object {\"graphs\": [...]}");
        return;
    }
    if (root.size() != 1)
        ctx.error(root, "a graph file has only the member \"graphs\"");
    for (size_t i = 0; i < list->size(); ++i) {
        auto entry = list->at(i);
        if (!entry->isObject()) {
            ctx.error(*entry, std::string("expected a graph {\"id\", \"states\", ...}, found ") +
                                  content::Node::typeName(entry->type()));
            continue;
        }
        auto id = entry->member("id");
        if (!id || !id->isString() || id->text().empty()) {
            ctx.error(id ? *id : *entry, "a graph needs an \"id\" (a non-empty text)");
            continue;
        }
        auto graph = std::make_unique<AnimatorController>();
        if (auto name = entry->member("name")) {
            if (name->isString())
                graph->setName(name->text());
            else
                ctx.error(*name, "\"name\" is a text");
        }
        reg.readFields(*type, graph.get(), *entry, ctx, {"id", "name"});
        auto* added =
            static_cast<AnimatorController*>(ctx.addAsset(*entry, id->text(), std::move(graph)));
        if (!added)
            continue;
        std::string where = ctx.location(*entry);
        ctx.afterLoad([added, where, &ctx] {
            added->check([&](const std::string& problem) { ctx.errorAt(where, problem); });
        });
    }
}

[[maybe_unused]] const bool graphKind = content::registerFileKind(
    {"graphs",
     "animation graph files: {\"graphs\": [{\"id\", \"parameters\", \"entryState\", \"states\", "
     "\"transitions\"}]}",
     5, readGraphFile});

} // namespace

} // namespace engine
