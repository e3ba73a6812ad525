// Every endpoint family of the stub platform; each module registers its routes on the router.
import { register as demands } from './demands.mjs';
import { register as interview } from './interview.mjs';

export const routeModules = [demands, interview];
