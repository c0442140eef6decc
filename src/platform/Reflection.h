#pragma once
// What a component shows of itself to tools (the script driver, tests): its scalar fields, its
// public operations, the scene objects it refers to and the text labels it writes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class TextLabel;

class Reflection {
public:
    virtual ~Reflection() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;

    // Public operations: without an argument, with a whole number, or with a text.
    virtual void Operation(std::string_view name, std::function<void()> call) = 0;
    virtual void OperationInt(std::string_view name, std::function<void(int)> call) = 0;
    virtual void OperationText(std::string_view name, std::function<void(const std::string&)> call) = 0;

    virtual void Object(std::string_view name, SceneObject* object) = 0;
    virtual void Label(std::string_view name, const TextLabel* label) = 0;
    void Labels(std::string_view name, const std::vector<TextLabel*>& labels);
};

// A reflection that ignores everything; derive from it to pick out one kind of entry.
class ReflectionVisitor : public Reflection {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Operation(std::string_view, std::function<void()>) override {}
    void OperationInt(std::string_view, std::function<void(int)>) override {}
    void OperationText(std::string_view, std::function<void(const std::string&)>) override {}
    void Object(std::string_view, SceneObject*) override {}
    void Label(std::string_view, const TextLabel*) override {}
};

}  // namespace platform
