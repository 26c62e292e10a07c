// A folder whose sources are still to come builds as an empty library.
namespace velto {
}
