// Every endpoint family of the stub platform; each module registers its routes on the router.
import { register as admin } from './admin.mjs';
import { register as auth } from './auth.mjs';
import { register as brain } from './brain.mjs';
import { register as changelog } from './changelog.mjs';
import { register as demands } from './demands.mjs';
import { register as execution } from './executionFamily.mjs';
import { register as feedback } from './feedback.mjs';
import { register as governance } from './governance.mjs';
import { register as intel } from './intel.mjs';
import { register as interview } from './interview.mjs';
import { register as interviewDocuments } from './interviewDocuments.mjs';
import { register as knowledge } from './knowledge.mjs';
import { register as loops } from './loops.mjs';
import { register as memory } from './memory.mjs';
import { register as org } from './org.mjs';
import { register as reviewGates } from './reviewGates.mjs';
import { register as transcription } from './transcription.mjs';
import { register as workspace } from './workspace.mjs';
import { register as zaqProjects } from './zaqProjects.mjs';

export const routeModules = [
  auth,
  transcription,
  demands,
  interview,
  interviewDocuments,
  admin,
  knowledge,
  org,
  governance,
  brain,
  intel,
  execution,
  memory,
  reviewGates,
  loops,
  zaqProjects,
  workspace,
  feedback,
  changelog,
];
