// Every endpoint family of the stub platform; each module registers its routes on the router.
import { register as auth } from './auth.mjs';
import { register as demands } from './demands.mjs';
import { register as interview } from './interview.mjs';
import { register as transcription } from './transcription.mjs';

export const routeModules = [auth, transcription, demands, interview];
