import { Fragment } from 'react';
import { DEMAND_STAGES, type DemandStageKey } from './demandStages';

interface DemandStageNavProps {
  current: DemandStageKey;
  onSelect: (key: DemandStageKey) => void;
}

/** The clarify → implement → board bar; it only reports the chosen stage. */
export function DemandStageNav({ current, onSelect }: DemandStageNavProps) {
  return (
    <nav className="demand-stage-nav" data-testid="demand-stage-nav" aria-label="需求阶段导航">
      {DEMAND_STAGES.map((stage, index) => {
        const active = stage.key === current;
        return (
          <Fragment key={stage.key}>
            <span className="demand-stage-nav-seg">
              <button
                type="button"
                className={active ? 'demand-stage-nav-item on' : 'demand-stage-nav-item'}
                data-stage={stage.key}
                data-active={active ? '1' : '0'}
                aria-current={active ? 'step' : undefined}
                onClick={() => !active && onSelect(stage.key)}
              >
                {stage.label}
              </button>
            </span>
            {index < DEMAND_STAGES.length - 1 && (
              <span className="demand-stage-nav-arrow" aria-hidden="true">
                →
              </span>
            )}
          </Fragment>
        );
      })}
    </nav>
  );
}
