// The local policy: the input is read as the file, and then its lines are the arguments from which one is generated.
#include "Fuzzing.h"

#include "XmlLocalPVPolMgr.h"

#include <vector>

void fuzz::run(std::string_view input) {
    XmlLocalPVPolMgr manager;
    writeFile("/opt/orvent/brolly/PontivoLocalPolicy.xml", input);
    manager.LoadLocalPontivoPolicy();
    manager.GetLocalPolicyInfo();

    std::string lines{input};
    std::vector<char*> arguments{lines.data()};
    for (char& c : lines) {
        if (c == '\n') {
            c = '\0';
            arguments.push_back(&c + 1);
        }
    }
    if (manager.GenerateLocalPolicy(arguments.data(), static_cast<int>(arguments.size()), /*overwrite=*/true)) {
        require(manager.LoadLocalPontivoPolicy() == 0, "a generated policy can be read");
    }
}
