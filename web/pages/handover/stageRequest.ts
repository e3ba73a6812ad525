/** The window event by which pages without a callback ask the frame for a demand stage. */
export const GO_STAGE_EVENT = 'kvq:go-stage';
