// The main brain's manifest and capabilities as the platform answers them, read for display.
import type { BrainManifest, BrainTool } from '../../api/brain';
import { countOf, flagOf, optionalTextOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

export const readBrainTools = (tools: unknown): BrainTool[] =>
  shapesOf(tools, { name: textOf, description: textOf, when_to_use: textOf, scope: textOf });

export const readBrainManifest = (manifest: unknown): BrainManifest =>
  shapeOf(manifest, { ok: flagOf, tools: readBrainTools, count: countOf, reason: optionalTextOf });
