// avatar-content: the avatar content as data — the placeholder catalogue's generator, the built-in
// body's tree, a template file read back through the checked reader, items loaded through the
// content facade and the bare body rendered. Bad arguments print one line on stderr and exit 2.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usageText =
    "usage: avatar-content COMMAND [ARGS]\n"
    "commands:\n"
    "  generate OUT                         the catalogue: OUT/src, OUT/master and OUT/tree\n"
    "  body                                 the built-in body's nodes and components, depth first\n"
    "  dump FILE.tpl [--id ID]              a template through the reader, its folder as its package\n"
    "  load --serve URL --master DIR ID...  items through the content facade, instantiated\n"
    "  render-body --out FILE.png           the bare body as a 400x400 picture\n";

using Arguments = std::vector<std::string>;

int Unimplemented(const char* command) {
    std::fprintf(stderr, "avatar-content: %s is not available yet\n", command);
    return 2;
}

int RunGenerate(const Arguments&) { return Unimplemented("generate"); }
int RunBody(const Arguments&) { return Unimplemented("body"); }
int RunDump(const Arguments&) { return Unimplemented("dump"); }
int RunLoad(const Arguments&) { return Unimplemented("load"); }
int RunRenderBody(const Arguments&) { return Unimplemented("render-body"); }

struct Command {
    std::string_view name;
    std::function<int(const Arguments&)> run;
};

const Command commands[] = {
    {"generate", RunGenerate}, {"body", RunBody}, {"dump", RunDump}, {"load", RunLoad}, {"render-body", RunRenderBody},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "avatar-content: a command is required (see --help)\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(usageText, stdout);
        return 0;
    }
    Arguments rest(argv + 2, argv + argc);
    for (const auto& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
    }
    for (const auto& command : commands)
        if (command.name == first) return command.run(rest);
    std::fprintf(stderr, "avatar-content: unknown command %s\n", first.c_str());
    return 2;
}
