// The Node programs: the machine's MG_ settings come from the environment,
// and messages name the program as the native one does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env)
    if (name.indexOf('MG_') === 0)
      ENV[name] = process.env[name];
});
Module['thisProgram'] = process.argv[1];
