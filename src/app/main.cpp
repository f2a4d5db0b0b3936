#include <cstdio>

int main()
{
    std::printf("Velmar DataBase Export Utility %s\n", VELMAR_VERSION);
    return 0;
}
