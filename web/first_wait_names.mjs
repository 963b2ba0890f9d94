// How web/first_wait_functions.txt names a function: as binaryen does, but
// for the number the compiler gives a name it makes more than once (a static
// array's destructor, "__cxx_global_array_dtor.173"), which any edit moves:
// the name without it stands for all its numbered functions.
export function listedName(name) {
  return name.replace(/(\.\d+)+$/, '');
}
