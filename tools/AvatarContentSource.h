#pragma once

// Where the avatar tools take their content from: an avatar-content generate folder served on
// loopback (--content DIR), or a running content server with its item tables (--serve URL
// --master DIR).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/master/ItemRepository.h"
#include "localserver/HttpServer.h"
#include "proto/master.pb.h"
#include "tools/ToolArguments.h"

#include <google/protobuf/util/json_util.h>

namespace Tools {

class AvatarContentSource {
public:
    static constexpr const char* UsageLines =
        "  --content DIR        an avatar-content generate folder, its tree served on loopback\n"
        "  --serve URL          a running content server; --master DIR holds its item tables\n";

    // A folder or server that cannot be used.
    struct OpenError {
        std::string message;
    };

    // Takes --content, --serve or --master with its value; false for any other option.
    bool Take(const std::string& name, const std::string& value) {
        if (name == "--content")
            content_ = value;
        else if (name == "--serve")
            serve_ = value;
        else if (name == "--master")
            master_ = value;
        else
            return false;
        return true;
    }

    // UsageError for a missing or mixed choice.
    void Check() const {
        using ToolArguments::UsageError;
        if (content_.empty() == serve_.empty())
            throw UsageError{"either --content DIR or --serve URL --master DIR is needed"};
        if (!content_.empty() && !master_.empty()) throw UsageError{"--master goes with --serve; --content holds its own"};
        if (!serve_.empty() && master_.empty()) throw UsageError{"--serve needs --master DIR"};
        if (!serve_.empty() && !serve_.starts_with("http://") && !serve_.starts_with("https://"))
            throw UsageError{"--serve needs an http or https address"};
    }

    // Serves this built tree in place of the generate folder's own (its master stays).
    void SetTree(std::filesystem::path tree) { tree_ = std::move(tree); }

    // Starts the loopback server of a generate folder if one is named and reads the item tables.
    // OpenError when the folder or the tables cannot be used.
    void Open() {
        base_ = serve_;
        std::filesystem::path masterFolder = master_;
        if (!content_.empty()) {
            const std::filesystem::path content = content_;
            std::error_code error;
            if (!std::filesystem::is_directory(content / "tree", error))
                throw OpenError{content_ + " is not an avatar-content generate folder"};
            masterFolder = content / "master";
            LocalServer::HttpServerOptions serverOptions;
            serverOptions.staticRoot = tree_.empty() ? content / "tree" : tree_;
            server_ = std::make_unique<LocalServer::HttpServer>(serverOptions);
            server_->Start();
            base_ = server_->BaseUrl();
        }
        items_ = ReadItemMaster(masterFolder);
    }

    const std::string& base() const { return base_; }
    Tamsine::Master::ItemRepository* items() const { return items_.get(); }

    // The item tables of a master folder (every *.json file in it).
    static std::unique_ptr<Tamsine::Master::ItemRepository> ReadItemMaster(const std::filesystem::path& folder) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) throw OpenError{folder.string() + " is not a folder"};
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        auto items = std::make_unique<Tamsine::Master::ItemRepository>();
        bool any = false;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pb::MasterData table;
            if (!google::protobuf::util::JsonStringToMessage(text, &table).ok())
                throw OpenError{file.string() + " is not a master table"};
            if (!table.has_item()) continue;
            items->Update(std::move(table));
            any = true;
        }
        if (!any) throw OpenError{folder.string() + " holds no item table"};
        return items;
    }

private:
    std::string content_;
    std::string serve_;
    std::string master_;
    std::string base_;
    std::filesystem::path tree_;
    std::unique_ptr<LocalServer::HttpServer> server_;
    std::unique_ptr<Tamsine::Master::ItemRepository> items_;
};

}  // namespace Tools
