// rpcclients: lists every unary RPC of the per-service clients, services in the order of the
// client core's getters and RPCs in declaration order, one line each:
//   GETTER<TAB>RPCNAME<TAB>PATH
// It takes no arguments. Exit codes: 0 done, 2 bad arguments.

#include <iostream>
#include <string_view>

#include "framework/net/RpcCatalog.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: rpcclients\n";
            return 0;
        }
    }
    if (argc > 1) {
        std::cerr << "rpcclients: unknown argument: " << argv[1] << "\n";
        return 2;
    }
    for (const auto& rpc : Brivel::Net::UnaryRpcCatalog())
        std::cout << rpc.getter << '\t' << rpc.rpcName << '\t' << rpc.path << '\n';
    return 0;
}
