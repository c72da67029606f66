// Builds the designer-table asset "Vor/GDData" from the eight CSV files, with the game's own reader,
// so the shipped asset holds exactly what a developer reload would read. Run by hand after editing a
// table, and commit the result:
//   build/test/gddata [assets folder]        (default: the source tree's assets/)
#include "data/GameDesignerDataContainer.h"
#include "data/ReadGameDesignerData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc > 1) engine::Application::SetDataPath(argv[1]);
    GameDesignerDataContainer tables;
    if (!ReadGameDesignerData::Read(tables, engine::Application::streamingAssetsPath())) {
        std::cerr << "gddata: the tables could not be read; nothing written\n";
        return 1;
    }
    const std::string out = engine::Application::dataPath() + "/Resources/" + GameDesignerDataContainer::ASSET_PATH + ".json";
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << tables.ToJson().dump(2) << '\n';
    if (!file) {
        std::cerr << "gddata: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "gddata: wrote " << out << "\n";
    return 0;
}
