// Late-bound automation under Wine: VARIANT conversions, and calls by name on a real
// automation object (the scripting runtime's dictionary), errors included.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/error.h"
#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {
namespace {

TEST(ComDispatch, VariantReadings) {
    VARIANT boolean;
    VariantInit(&boolean);
    V_VT(&boolean) = VT_BOOL;
    V_BOOL(&boolean) = VARIANT_TRUE;
    Variant holder;
    ASSERT_HRESULT_SUCCEEDED(VariantCopy(holder.get(), &boolean));
    EXPECT_TRUE(holder.toBool());
    EXPECT_EQ(holder.changedTo(VT_I4).toInteger(), -1);  // VARIANT_TRUE as a number

    EXPECT_EQ(Variant::text("42").toInteger(), 42);
    EXPECT_EQ(Variant::integer(7).toText(), "7");
    EXPECT_EQ(Variant::null().toText(), "");
    EXPECT_EQ(Variant::integer64(5000000000LL).toText(), "5000000000");
    EXPECT_THROW(Variant::text("not a number").toInteger(), Error);
    EXPECT_THROW(Variant::integer(1).toObject(), Error);
}

TEST(ComDispatch, CallsAutomationObjectsByName) {
    Dispatch dictionary = Dispatch::create(L"Scripting.Dictionary");
    dictionary.put(L"CompareMode", Variant::integer(1));  // text comparison: keys ignore case
    EXPECT_EQ(dictionary.get(L"CompareMode").toInteger(), 1);
    dictionary.call(L"Add", {Variant::text("clinic"), Variant::integer(1)});
    dictionary.call(L"Add", {Variant::text("name"), Variant::text("Ann")});
    EXPECT_EQ(dictionary.get(L"Count").toInteger(), 2);
    EXPECT_EQ(dictionary.get(L"Item", {Variant::text("NAME")}).toText(), "Ann");
    EXPECT_TRUE(dictionary.call(L"Exists", {Variant::text("clinic")}).toBool());

    // The object's own errors (a key twice; the compare mode of a filled dictionary), and a
    // member it does not have, all raise.
    EXPECT_THROW(dictionary.put(L"CompareMode", Variant::integer(0)), Error);
    EXPECT_THROW(dictionary.call(L"Add", {Variant::text("name"), Variant::text("again")}), Error);
    EXPECT_THROW(dictionary.call(L"NoSuchMember"), Error);
    EXPECT_THROW(Dispatch::create(L"Velmora.NoSuchObject"), Error);
}

TEST(ComDispatch, ProgIdRegistration) {
    EXPECT_TRUE(isProgIdRegistered(L"Scripting.Dictionary"));
    EXPECT_FALSE(isProgIdRegistered(L"Velmora.NoSuchObject"));
    EXPECT_FALSE(isProgIdRegistered(L""));
}

}  // namespace
}  // namespace velmora::win32
