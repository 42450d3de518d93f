#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"

namespace enginetest {

/// Builds one object "X" carrying `componentJson` from the file `fileLabel` and expects the load
/// to fail with an error that names every fragment (the file, the field, ...).
inline void ExpectComponentLoadError(const std::string& componentJson, const std::string& fileLabel,
                                     std::initializer_list<std::string> fragments) {
    engine::Json nodes = engine::Json::parse(R"([{"name": "X", "components": [)" + componentJson + "]}]");
    try {
        engine::SceneLoader::Build(nodes, fileLabel, nullptr, true);
        ADD_FAILURE() << "expected a load error";
    } catch (const engine::SerializationError& e) {
        for (const std::string& fragment : fragments)
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what() << " lacks " << fragment;
    }
}

}  // namespace enginetest
