// The library's exported C entry points live here.
